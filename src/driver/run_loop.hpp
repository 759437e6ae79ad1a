// The courses of a run once the directory is read (the -L list, the function
// chosen with "--", or the loop over all functions) and the work between two
// functions.
#pragma once

#include "crl/directory.hpp"
#include "driver/run_context.hpp"
#include "driver/run_end.hpp"

namespace murke {

// Parses the directory held in the code buffer and takes the run's course;
// the end of the course is the end of the run.
RunEnd read_directory(RunContext& ctx);
// Disassembles every function in directory order.
RunEnd run_functions(RunContext& ctx);
// Disassembles the function named with "--".
RunEnd run_selected(RunContext& ctx);
// One turn of the run loop: the function `current_function`, up to its ENDFUNC line.
Ending start_function(RunContext& ctx);
// Loads the entry's module, builds its labels and decodes it; a Ctrl-C before
// an instruction ends the run.
Ending disassemble_entry(RunContext& ctx, const DirectoryEntry& entry);
// After "\tENDFUNC\n": goes on, cleared, when another function follows; else
// ends the run.
Ending function_finished(RunContext& ctx);
void reset_function_state(RunContext& ctx);

}  // namespace murke
