// The "DB" lines of prefixed opcodes without a documented form, and the ";*"
// comment line that names an undocumented instruction below its raw bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "z80/decode_state.hpp"

namespace murke {

struct RunContext;

// Bytes `first` to `first` + `count` - 1 of the instruction, each "0%XH",
// joined by commas.
std::string raw_byte_list(const DecodeState& d, std::size_t first, std::size_t count);
// "DB\t0%XH,0%XH" with byte 1 and byte 2.
void raw_two_bytes(RunContext& ctx);
// "DB\t0EDH,0%XH" with byte 2.
void raw_ed_bytes(RunContext& ctx);
// An unrecognised DD CB d op or FD CB d op: "DB\t" with bytes 1 and 2, then a
// second line "DB\t" with bytes 3 and 4 that begins in the first column.
void raw_four_bytes(RunContext& ctx);
// Ends the raw line and prints "\t;*" and the instruction it stands for.
void undocumented_comment(RunContext& ctx, std::string_view instruction);

}  // namespace murke
