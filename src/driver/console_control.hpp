// The keyboard check between two instructions: pause and stop keys.
#pragma once

#include "platform/platform.hpp"
#include "z80/flow.hpp"

namespace murke {

inline constexpr int ctrl_c = 3;
inline constexpr int ctrl_q = 17;
inline constexpr int ctrl_s = 19;

// Ctrl-S pauses a listing on the console (`console_listing`) until the next
// Ctrl-S or Ctrl-Q; Ctrl-C (the key, or an interrupt signal) answers stop,
// also during a pause: the run is to end in order, through stop_on_ctrl_c.
// Any other key is discarded.
Flow check_console(Platform& platform, bool console_listing);

}  // namespace murke
