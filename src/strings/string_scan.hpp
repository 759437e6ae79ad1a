// The scan behind a candidate's first byte that decides whether it starts a string.
#pragma once

#include <cstddef>
#include <optional>

#include "murke/options.hpp"
#include "z80/instruction_stream.hpp"

namespace murke {

// The number L of bytes accepted behind the candidate's first byte at
// `first`, when the candidate is a string; the string is the L bytes from
// `first` on, and the last accepted byte, at `first` + L, follows it.
std::optional<std::size_t> string_length(const InstructionStream& stream, const StringOptions& options,
                                         std::size_t first);

}  // namespace murke
