// Character strings behind RET and JP nn, printed as DB lines.
#pragma once

#include "z80/decode_state.hpp"

namespace murke {

struct RunContext;

// Offered every instruction after its byte 1 is read; may print RET and DB
// lines and move on to a later byte 1.
Flow recognise_strings(RunContext& ctx);

}  // namespace murke
