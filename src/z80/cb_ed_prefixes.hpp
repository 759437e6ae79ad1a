// Opcodes behind the CB and ED prefixes.
#pragma once

#include "z80/decode_state.hpp"

namespace murke {

struct RunContext;

Flow decode_cb(RunContext& ctx);
Flow decode_ed(RunContext& ctx);
// "BIT", "RES" or "SET" by oct_hi, a tab, the bit digit oct_mid and a comma.
void print_bit_operation(RunContext& ctx);

}  // namespace murke
