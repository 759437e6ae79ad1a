// The example programs, built on the library's public headers alone: one
// prints what murke prints for the same function, the other each
// function's name, size and externals.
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

TEST(ExampleProgram, ListsEachFunctionWithItsSizeAndExternals) {
    const ProcessResult listed = run_program({MURKE_LIST_EXAMPLE, sample}, ".");
    EXPECT_EQ(listed.status, 0);
    EXPECT_EQ(listed.out, "MAIN 44 PRINTF GREET\nGREET 26\n");
}

TEST(ExampleProgram, UnknownFunctionEndsWithStatusOne) {
    EXPECT_EQ(run_program({MURKE_EXAMPLE, sample, "NOSUCH"}, ".").status, 1);
}

}  // namespace
}  // namespace murke::test
