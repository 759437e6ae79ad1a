// The built program as a Windows child process, its standard output as written.
#pragma once

#include <string>
#include <vector>

#include "support/run_helpers.hpp"

namespace murke::test {

// Runs `arguments` (the first is the program's path) in `directory` with
// standard input from NUL and both other streams into pipes; `out` holds the
// bytes exactly as written, carriage returns included.
ProcessResult run_windows_process(const std::vector<std::string>& arguments, const std::string& directory);

// The command line that gives a program exactly `arguments` as its argv.
std::wstring command_line(const std::vector<std::string>& arguments);

}  // namespace murke::test
