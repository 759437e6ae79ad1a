// The one test of every listing table: the code of a function prints exactly
// the expected lines, through the library alone.
#include "support/listing_case.hpp"
#include "support/run_helpers.hpp"

namespace murke::test {
namespace {

TEST_P(ListingTable, PrintsExactLines) {
    const ListingCase& c = GetParam();
    EXPECT_EQ(library_listing_of(ModuleSpec{.code = c.code, .relocations = c.relocations}, c.options), c.lines);
}

}  // namespace
}  // namespace murke::test
