// The keyboard check between two instructions: pause and stop keys.
#pragma once

#include "z80/flow.hpp"

namespace murke {

struct RunContext;

inline constexpr int ctrl_c = 3;
inline constexpr int ctrl_s = 19;

// Ctrl-S pauses a console listing until the next Ctrl-S; Ctrl-C prints its
// message and answers stop: the run is to end in order. Any other key is
// discarded.
Flow check_console(RunContext& ctx);

}  // namespace murke
