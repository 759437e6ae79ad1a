// The items of a string's DB lines: quoted runs of characters and hexadecimal bytes.
#pragma once

#include "z80/instruction_stream.hpp"

namespace murke {

// Prints the code bytes of `range` behind an item already on the line (with
// a single quote open when `quote_open`), breaks the line when it grows
// long, and ends it with a line feed.
void print_string_items(InstructionStream& stream, CodeRange range, bool quote_open);

}  // namespace murke
