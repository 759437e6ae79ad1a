// The example program, built on the library's public header alone, prints
// what murke prints for the same function.
#include <gtest/gtest.h>

#include "support/run_helpers.hpp"

namespace murke::test {
namespace {

const std::string sample = std::string(MURKE_SOURCE_DIR) + "/examples/HELLO.CRL";

TEST(ExampleProgram, PrintsTheListingMurkePrintsForEachFunctionOfTheSample) {
    for (const std::string name : {"MAIN", "GREET"}) {
        const ProcessResult example = run_program({MURKE_EXAMPLE, sample, name}, ".");
        const ProcessResult murke = run_binary({sample, "--" + name}, ".");
        EXPECT_EQ(example.status, 0) << name;
        EXPECT_EQ(example.out, without_banner(murke.out)) << name;
    }
}

TEST(ExampleProgram, UnknownFunctionEndsWithStatusOne) {
    EXPECT_EQ(run_program({MURKE_EXAMPLE, sample, "NOSUCH"}, ".").status, 1);
}

}  // namespace
}  // namespace murke::test
