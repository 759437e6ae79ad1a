// The built program as a Windows child process, its standard output as written.
#pragma once

#include <string>
#include <vector>

#include "support/run_helpers.hpp"

namespace murke::test {

// The standard handles of a child: input from the file `input`; output into
// a pipe, into the existing file `output_file` (opened write-only, not
// emptied), or none at all when `output_closed`.
struct ChildStreams {
    std::string input = "NUL";
    std::string output_file = {};
    bool output_closed = false;
};

// Runs `arguments` (the first is the program's path) in `directory` with
// `streams`, standard error into a pipe; `out` holds the bytes exactly as
// written, carriage returns included.
ProcessResult run_windows_process(const std::vector<std::string>& arguments, const std::string& directory,
                                  const ChildStreams& streams = {});

// The command line that gives a program exactly `arguments` as its argv.
std::wstring command_line(const std::vector<std::string>& arguments);

}  // namespace murke::test
