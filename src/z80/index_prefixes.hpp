// Opcodes behind the DD (IX) and FD (IY) prefixes.
#pragma once

#include "z80/decode_state.hpp"

namespace murke {

struct RunContext;

Flow decode_index(RunContext& ctx);

}  // namespace murke
