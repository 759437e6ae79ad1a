// wmain's arguments turned into UTF-8, and the run on the real console.
#include "platform/windows/program_entry.hpp"

#include <windows.h>

#include <vector>

#include "platform/windows/wide_text.hpp"
#include "platform/windows/windows_platform.hpp"

namespace murke {

namespace {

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

}  // namespace

int run_windows_program(int argc, wchar_t** argv, Program program) {
    const std::vector<std::string> arguments = utf8_arguments(argc, argv);
    bool interrupted = false;
    int status = 0;
    {
        WindowsPlatform platform;
        status = program(platform, arguments);
        interrupted = platform.interrupted();
    }
    return interrupted && status == 0 ? static_cast<int>(STATUS_CONTROL_C_EXIT) : status;
}

}  // namespace murke
