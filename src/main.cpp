// The murke command: runs the disassembler on the real console and files.
#include <string>
#include <vector>

#include "driver/start_up.hpp"
#include "platform/posix_platform.hpp"
#include "platform/standard_descriptors.hpp"

int main(int argc, char** argv) {
    murke::open_missing_standard_descriptors();
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    murke::PosixPlatform platform;
    return murke::run_murke(platform, arguments);
}
