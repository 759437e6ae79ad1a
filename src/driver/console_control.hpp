// The keyboard check between two instructions: pause and stop keys.
#pragma once

#include "z80/flow.hpp"

namespace murke {

struct RunContext;

inline constexpr int ctrl_c = 3;
inline constexpr int ctrl_q = 17;
inline constexpr int ctrl_s = 19;

// Ctrl-S pauses a console listing until the next Ctrl-S or Ctrl-Q; Ctrl-C
// (the key, or an interrupt signal) answers stop, also during a pause: the
// run is to end in order, through stop_on_ctrl_c. Any other key is discarded.
Flow check_console(RunContext& ctx);

// The orderly stop of Ctrl-C: its message, the end mark, the end of the run.
[[noreturn]] void stop_on_ctrl_c(RunContext& ctx);

}  // namespace murke
