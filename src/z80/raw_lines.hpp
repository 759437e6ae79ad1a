// The "DB" lines of raw instruction bytes, and the ";*" comment line that
// names an undocumented instruction below its raw bytes.
#pragma once

#include <cstddef>
#include <string_view>

#include "z80/decode_context.hpp"

namespace murke {

// "DB\t" and bytes `first` to `first` + `count` - 1 of the instruction, each
// "0%XH", joined by commas.
void raw_bytes(DecodeContext& ctx, std::size_t first, std::size_t count);
// "DB\t0%XH,0%XH" with byte 1 and byte 2.
void raw_two_bytes(DecodeContext& ctx);
// An unrecognised DD CB d op or FD CB d op: "DB\t" with bytes 1 and 2, then a
// second line "DB\t" with bytes 3 and 4 that begins in the first column.
void raw_four_bytes(DecodeContext& ctx);
// Ends the raw line and prints "\t;*" and the instruction it stands for.
void undocumented_comment(DecodeContext& ctx, std::string_view instruction);

}  // namespace murke
