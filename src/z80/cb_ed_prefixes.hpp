// Opcodes behind the CB and ED prefixes.
#pragma once

#include "z80/decode_state.hpp"

namespace murke {

struct RunContext;

Flow decode_cb(RunContext& ctx);
Flow decode_ed(RunContext& ctx);
// "DB\t0%XH,0%XH" with byte 1 and byte 2.
void raw_two_bytes(RunContext& ctx);
// "DB\t0EDH,0%XH" with byte 2.
void raw_ed_bytes(RunContext& ctx);

}  // namespace murke
