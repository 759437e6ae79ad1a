// Loading one function's module in a run from the input's bytes read at
// start-up: the messages of a refused module, and the module's header lines.
#pragma once

#include <cstdint>

namespace murke {

struct RunContext;

// Loads the module at `module_offset` of the input and prints the size and
// EXTERNAL lines. A module that cannot be loaded ends the run with its message.
void load_function(RunContext& ctx, std::uint16_t module_offset);

}  // namespace murke
