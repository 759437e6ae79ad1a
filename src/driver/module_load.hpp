// Loading one function's module in a run: the files around the reads, the
// messages of a refused module, and the module's header lines.
#pragma once

#include <cstdint>

namespace murke {

struct RunContext;

// Closes the output file, loads the module at `module_offset` from the input
// file, reopens the output file and prints the size and EXTERNAL lines. A
// module that cannot be loaded ends the run with its message.
void load_function(RunContext& ctx, std::uint16_t module_offset);

}  // namespace murke
