// libFuzzer target: a whole disassembly in-process, on arbitrary file bytes,
// with the options and the platform's behaviour drawn from the input.
#include <cstdlib>

#include "driver/start_up.hpp"
#include "fuzz_input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    murke::fuzz::FuzzRun run;
    murke::fuzz::prepare_run({data, size}, run);
    const int status = murke::run_murke(run.platform, run.arguments);
    // Every run ends with a defined status and every file closed.
    if ((status != 0 && status != 1) || run.platform.open_files != 0) std::abort();
    return 0;
}
