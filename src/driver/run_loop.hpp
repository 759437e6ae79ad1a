// The loop over the functions of the directory and the end of each function.
#pragma once

#include "z80/decode_state.hpp"

namespace murke {

struct RunContext;

// Disassembles every function in directory order, then ends the run.
[[noreturn]] void run_functions(RunContext& ctx);
void start_function(RunContext& ctx);
// After "\tENDFUNC\n": answers stop when another function follows, else ends
// the run.
Flow function_finished(RunContext& ctx);
void reset_function_state(RunContext& ctx);

}  // namespace murke
