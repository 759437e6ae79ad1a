// Character strings behind RET and JP nn, printed as DB lines.
#pragma once

#include "murke/options.hpp"
#include "z80/flow.hpp"
#include "z80/instruction_stream.hpp"

namespace murke {

// Offered every instruction after its label definition, `after_jump` when
// the one before was JP nn; may print RET and DB lines and move the stream
// on to a later instruction.
Flow recognise_strings(InstructionStream& stream, const StringOptions& options, bool after_jump);

}  // namespace murke
