// The keyboard check between two instructions: pause and stop keys.
#pragma once

namespace murke {

struct RunContext;

inline constexpr int ctrl_c = 3;
inline constexpr int ctrl_s = 19;

// Ctrl-S pauses a console listing until the next Ctrl-S; Ctrl-C ends the run
// in order. Any other key is discarded.
void check_console(RunContext& ctx);

}  // namespace murke
