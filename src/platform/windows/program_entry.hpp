// The start of a Windows console program: its arguments as UTF-8, its
// platform, and the exit status that a stop by Ctrl-C gives.
#pragma once

#include <span>
#include <string>

#include "platform/platform.hpp"

namespace murke {

// What a program runs: its arguments without the program's name; its exit status.
using Program = int (*)(Platform& platform, std::span<const std::string> arguments);

// Runs `program` on a WindowsPlatform with the arguments of `wmain`. A run
// that an interrupt stopped in order ends with the status of a Windows
// program ended by Ctrl-C (STATUS_CONTROL_C_EXIT), so that a batch file sees
// the interruption; the console input mode is given back before that.
int run_windows_program(int argc, wchar_t** argv, Program program);

}  // namespace murke
