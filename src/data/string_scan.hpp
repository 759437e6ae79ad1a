// The scan behind a candidate's first byte that decides whether it starts a string.
#pragma once

#include <cstddef>
#include <optional>

namespace murke {

struct DecodeContext;

// The number L of bytes accepted behind the candidate's first byte at
// `first`, when the candidate is a string; the string is the L bytes from
// `first` on, and the last accepted byte, at `first` + L, follows it.
std::optional<std::size_t> string_length(const DecodeContext& ctx, std::size_t first);

}  // namespace murke
