// The one test of every listing table: the code of a function prints exactly
// the expected lines.
#include "support/listing_case.hpp"
#include "support/run_helpers.hpp"

namespace murke::test {
namespace {

TEST_P(ListingTable, PrintsExactLines) {
    EXPECT_EQ(listing_of(GetParam().code, GetParam().options), GetParam().lines);
}

}  // namespace
}  // namespace murke::test
