// The frame of the decoder: the fetches that move pc and notice the end of
// the function, cut-off instructions, the label guard, and the shared operand
// printers.
#pragma once

#include <cstddef>
#include <cstdint>

#include "z80/decode_context.hpp"
#include "z80/flow.hpp"

namespace murke {

// Starts an instruction: byte 1 and the label definition of its offset.
Flow fetch_opcode(DecodeContext& ctx);
// Takes the byte at pc as byte `position` of the instruction.
Flow fetch_byte(DecodeContext& ctx, std::size_t position, Pending pending);
// Takes two bytes as bytes `first_position` and `first_position` + 1.
Flow fetch_word(DecodeContext& ctx, std::size_t first_position, Pending first, Pending second);
void flush_pending(DecodeContext& ctx, Pending pending);
// The cut-off instruction's DB line, then "\tENDFUNC\n"; answers stop.
Flow end_function(DecodeContext& ctx, Pending pending);

enum class OperandCheck { clear, label_inside };
// Whether a label falls on one of the `n` bytes from pc on; if so prints
// "DB\t" and byte 1 as the whole instruction.
OperandCheck label_in_operand(DecodeContext& ctx, int n);

// Once per opcode byte; inline for that.
inline void octal_split(DecodeState& d, std::uint8_t b) {
    d.oct_hi = static_cast<std::uint8_t>(b >> 6);
    d.oct_mid = static_cast<std::uint8_t>((b >> 3) & 7);
    d.oct_lo = static_cast<std::uint8_t>(b & 7);
}

void signed_displacement(DecodeState& d, int value);
void reg8_name(DecodeContext& ctx, int r);
void reg16_name(DecodeContext& ctx);

}  // namespace murke
