// 16-bit operands: external names, labels, run-time routines, hexadecimal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "z80/flow.hpp"

namespace murke {

struct DecodeContext;

// The external k (from 1) that a word relocated at insn_start + position
// names; consumes the relocation entry on a match.
std::optional<std::size_t> match_external(DecodeContext& ctx, int position, std::uint16_t nn);
// The external name or label text of a word relocated at insn_start +
// position, consuming its relocation entry; nothing when not relocated.
std::optional<std::string> symbolic_operand(DecodeContext& ctx, int position, std::uint16_t nn);

Flow print_branch_target(DecodeContext& ctx);
void print_immediate_word(DecodeContext& ctx);
void print_memory_address(DecodeContext& ctx);
void print_memory_address_ed(DecodeContext& ctx);
void print_hex_word(DecodeContext& ctx);

}  // namespace murke
