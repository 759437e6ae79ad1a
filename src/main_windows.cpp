// The murke command on Windows: runs the disassembler on the real console and files.
#include "driver/start_up.hpp"
#include "platform/windows/program_entry.hpp"
#include "platform/windows/windows_platform.hpp"

int wmain(int argc, wchar_t** argv) {
    const std::vector<std::string> arguments = murke::utf8_arguments(argc, argv);
    murke::RunOutcome outcome;
    {
        // The console input mode is given back when the platform ends.
        murke::WindowsPlatform platform;
        outcome = murke::run_murke_to_end(platform, arguments);
    }
    return murke::windows_exit_status(outcome.status, outcome.interrupted);
}
