// The printer into a buffer of the caller's, for the listing's lines.
#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "murke/instruction.hpp"
#include "z80/opcode_table.hpp"

namespace murke {

// The text print_instruction gives, written into `buffer`; its length, or
// nothing when it does not fit.
std::optional<std::size_t> print_instruction_into(const Instruction& insn, const PrintOptions& options,
                                                  std::span<char> buffer);
// The same for an instruction that the decoder read by `shape` (nothing when
// it answered none): the text the shape fixes is copied whole.
std::optional<std::size_t> print_instruction_into(const Instruction& insn, const Shape* shape,
                                                  const PrintOptions& options, std::span<char> buffer);

}  // namespace murke
