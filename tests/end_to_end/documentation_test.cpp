// The man page as man shows it on an 80-column terminal.
#include <gtest/gtest.h>

#include <unistd.h>

#include "support/run_helpers.hpp"

namespace murke::test {
namespace {

TEST(Documentation, ManPageFitsEightyColumnsWithoutWarnings) {
    if (access("/usr/bin/man", X_OK) != 0) GTEST_SKIP() << "no man";
    const std::string page = std::string(MURKE_SOURCE_DIR) + "/man/murke.1";
    const ProcessResult r =
        run_program({"/bin/sh", "-c", "MANWIDTH=80 man -l \"$0\" 2>&1 >/dev/null", page}, ".", "C.UTF-8");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "") << "man's warnings";
}

}  // namespace
}  // namespace murke::test
