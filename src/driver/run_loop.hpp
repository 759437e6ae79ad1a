// The loop over the functions of the directory, and the work between two
// functions.
#pragma once

#include "crl/directory.hpp"

namespace murke {

struct RunContext;

// Disassembles every function in directory order, then ends the run.
[[noreturn]] void run_functions(RunContext& ctx);
// One turn of the run loop: the function `current_function`, up to its ENDFUNC line.
void start_function(RunContext& ctx);
// Loads the entry's module, builds its labels and decodes it; a Ctrl-C before
// an instruction ends the run.
void disassemble_entry(RunContext& ctx, const DirectoryEntry& entry);
// After "\tENDFUNC\n": returns, cleared, when another function follows; else
// ends the run.
void function_finished(RunContext& ctx);
void reset_function_state(RunContext& ctx);

}  // namespace murke
