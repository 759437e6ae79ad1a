// The keyboard check between two instructions: pause and stop keys.
#pragma once

namespace murke {

struct RunContext;

inline constexpr int ctrl_c = 3;
inline constexpr int ctrl_q = 17;
inline constexpr int ctrl_s = 19;

// Ctrl-S pauses a console listing until the next Ctrl-S or Ctrl-Q; Ctrl-C
// (the key, or an interrupt signal) ends the run in order, also during a
// pause. Any other key is discarded.
void check_console(RunContext& ctx);

// The orderly stop of Ctrl-C: its message, the end mark, the end of the run.
[[noreturn]] void stop_on_ctrl_c(RunContext& ctx);

}  // namespace murke
