// Running the system's own Z80 tools (assembler, disassembler) from tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace murke::test {

// The path of `name` on PATH, or empty when it is not installed.
std::string find_tool(const std::string& name);

// True on a CI run (environment variable CI=true), where a missing tool is a
// failure rather than a reason to skip.
bool running_in_ci();

}  // namespace murke::test

// Puts the path of `name` into `path`; when the tool is missing, fails the
// test under CI and skips it otherwise.
#define MURKE_REQUIRE_TOOL(path, name)                                                         \
    const std::string path = ::murke::test::find_tool(name);                                  \
    if (path.empty()) {                                                                        \
        if (::murke::test::running_in_ci()) FAIL() << (name) << " is not installed (CI run)"; \
        GTEST_SKIP() << (name) << " is not installed";                                         \
    }
