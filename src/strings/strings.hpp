// Character strings behind RET and JP nn, printed as DB lines.
#pragma once

#include <cstdint>

#include "murke/options.hpp"
#include "z80/flow.hpp"
#include "z80/instruction_stream.hpp"

namespace murke {

inline constexpr std::uint8_t ret_opcode = 0xC9;

// The strings at a RET, or behind JP nn; see recognise_strings.
Flow recognise_strings_here(InstructionStream& stream, const StringOptions& options, bool after_jump);

// Offered every instruction after its label definition, `after_jump` when
// the one before was JP nn; may print RET and DB lines and move the stream
// on to a later instruction. Inline, as most instructions end it at once.
inline Flow recognise_strings(InstructionStream& stream, const StringOptions& options, bool after_jump) {
    if (options.no_strings) return Flow::go_on;
    if (stream.opcode() != ret_opcode && !after_jump) return Flow::go_on;
    return recognise_strings_here(stream, options, after_jump);
}

}  // namespace murke
