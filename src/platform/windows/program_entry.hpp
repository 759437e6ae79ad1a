// The start of a Windows console program: its arguments as UTF-8, and the
// exit status that a stop by Ctrl-C gives.
#pragma once

#include <string>
#include <vector>

namespace murke {

// The arguments of `wmain` without the program's name, in UTF-8.
std::vector<std::string> utf8_arguments(int argc, wchar_t** argv);

// The exit status of a run: a run that Ctrl-C stopped ends with the status
// of a Windows program ended by Ctrl-C (STATUS_CONTROL_C_EXIT), so that a
// batch file sees the interruption.
int windows_exit_status(int status, bool interrupted);

}  // namespace murke
