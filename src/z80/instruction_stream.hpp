// The frame of the decoder: the walk over a function's code, the fetches that
// notice its end, cut-off instructions, and the shared operand printers.
#pragma once

#include <cstddef>
#include <cstdint>

#include "z80/decode_state.hpp"

namespace murke {

struct RunContext;

// Decodes the current function up to its end.
void decode_function(RunContext& ctx);

// Starts an instruction: byte 1 and the label definition of its offset.
Flow fetch_opcode(RunContext& ctx);
// Takes the byte at pc as byte `position` of the instruction.
Flow fetch_byte(RunContext& ctx, std::size_t position, Pending pending);
// Takes two bytes as bytes `first_position` and `first_position` + 1.
Flow fetch_word(RunContext& ctx, std::size_t first_position, Pending first, Pending second);
void flush_pending(RunContext& ctx, Pending pending);
Flow end_function(RunContext& ctx, Pending pending);

void octal_split(DecodeState& d, std::uint8_t b);
void signed_displacement(DecodeState& d, int value);
void reg8_name(RunContext& ctx, int r);
void reg16_name(RunContext& ctx);

}  // namespace murke
