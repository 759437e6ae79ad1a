// Opcodes without a prefix, and the hand-over of CB, DD, ED and FD.
#pragma once

#include "z80/flow.hpp"

namespace murke {

struct DecodeContext;

// Prints the instruction of byte 1 (already split into octal digits).
Flow decode_unprefixed(DecodeContext& ctx);
void condition_name(DecodeContext& ctx);
// 08H and the relative jumps 10H to 38H.
Flow decode_relative(DecodeContext& ctx);

}  // namespace murke
