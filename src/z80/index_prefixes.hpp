// Opcodes behind the DD (IX) and FD (IY) prefixes.
#pragma once

#include <string>

#include "z80/decode_state.hpp"
#include "z80/flow.hpp"

namespace murke {

struct DecodeContext;

Flow decode_index(DecodeContext& ctx);
// DD CB d op and FD CB d op, with pc at byte 3; `index_letter` is 'X' or 'Y'.
Flow decode_index_cb(DecodeContext& ctx, char index_letter);

// "(I%c%c%dD)" with the letter and the sign and magnitude that
// signed_displacement made of byte 3: (IX+5D), (IY-128D).
std::string indexed_operand(const DecodeState& d, char index_letter);
void print_indexed_operand(DecodeContext& ctx, char index_letter);
// The arithmetic mnemonic of oct_mid, with "A," where it takes one.
void print_alu_mnemonic(DecodeContext& ctx);
// The undocumented SLL (IX+d): a DB line of all four bytes and its comment.
void print_sll_indexed(DecodeContext& ctx, char index_letter);

}  // namespace murke
