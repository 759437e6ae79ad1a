// The items of a string's DB lines: quoted runs of characters and hexadecimal bytes.
#pragma once

#include <cstddef>

namespace murke {

struct DecodeContext;

// Prints the code bytes from `first` up to `end` behind an item already on
// the line (with a single quote open when `quote_open`), breaks the line
// when it grows long, and ends it with a line feed.
void print_string_items(DecodeContext& ctx, std::size_t first, std::size_t end, bool quote_open);

}  // namespace murke
