// 16-bit operands: external names, labels, run-time routines, hexadecimal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "z80/decode_state.hpp"

namespace murke {

struct RunContext;

// The external k (from 1) that a word relocated at insn_start + position
// names; consumes the relocation entry on a match.
std::optional<std::size_t> match_external(RunContext& ctx, int position, std::uint16_t nn);
// The external name or label text of a word relocated at insn_start +
// position, consuming its relocation entry; nothing when not relocated.
std::optional<std::string> symbolic_operand(RunContext& ctx, int position, std::uint16_t nn);

Flow print_branch_target(RunContext& ctx);
void print_immediate_word(RunContext& ctx);
void print_memory_address(RunContext& ctx);
void print_memory_address_ed(RunContext& ctx);
void print_hex_word(RunContext& ctx);

}  // namespace murke
