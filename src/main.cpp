// The murke command: runs the disassembler on the real console and files.
#include <string>
#include <vector>

#include "driver/start_up.hpp"
#include "platform/interrupt_signal.hpp"
#include "platform/posix_platform.hpp"
#include "platform/standard_descriptors.hpp"

int main(int argc, char** argv) {
    const bool output_closed = murke::open_missing_standard_descriptors();
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    murke::RunOutcome outcome;
    {
        murke::PosixPlatform platform(STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO, output_closed);
        outcome = murke::run_murke_to_end(platform, arguments);
    }
    // A run that SIGINT stopped, its output and terminal in order, ends by
    // SIGINT so that the shell sees the interrupt and stops a loop.
    if (outcome.interrupted && murke::interrupt_arrived()) murke::end_by_interrupt();
    return outcome.status;
}
