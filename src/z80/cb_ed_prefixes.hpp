// Opcodes behind the CB and ED prefixes.
#pragma once

#include "z80/flow.hpp"

namespace murke {

struct DecodeContext;

Flow decode_cb(DecodeContext& ctx);
Flow decode_ed(DecodeContext& ctx);
// "BIT", "RES" or "SET" by oct_hi, a tab, the bit digit oct_mid and a comma.
void print_bit_operation(DecodeContext& ctx);

}  // namespace murke
