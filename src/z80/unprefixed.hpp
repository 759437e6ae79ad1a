// Opcodes without a prefix, and the hand-over of CB, DD, ED and FD.
#pragma once

#include "z80/decode_state.hpp"

namespace murke {

struct RunContext;

// Prints the instruction of byte 1 (already split into octal digits).
Flow decode_unprefixed(RunContext& ctx);
void condition_name(RunContext& ctx);
// 08H and the relative jumps 10H to 38H.
Flow decode_relative(RunContext& ctx);

}  // namespace murke
