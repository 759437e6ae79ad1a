// Character strings behind RET and JP nn, printed as DB lines.
#pragma once

#include "z80/flow.hpp"

namespace murke {

struct DecodeContext;

// Offered every instruction after its byte 1 is read; may print RET and DB
// lines and move on to a later byte 1.
Flow recognise_strings(DecodeContext& ctx);

}  // namespace murke
