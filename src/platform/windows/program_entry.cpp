// wmain's arguments turned into UTF-8; the status of a run stopped by Ctrl-C.
#include "platform/windows/program_entry.hpp"

#include <windows.h>

#include "platform/windows/wide_text.hpp"

namespace murke {

// A name that no UTF-8 can carry (a lone surrogate) comes out with
// replacement characters and is then not found.
std::vector<std::string> utf8_arguments(int argc, wchar_t** argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        std::string argument;
        (void)narrow(argv[i], utf8_code_page, argument);
        arguments.push_back(std::move(argument));
    }
    return arguments;
}

int windows_exit_status(int status, bool interrupted) {
    return interrupted ? static_cast<int>(STATUS_CONTROL_C_EXIT) : status;
}

}  // namespace murke
