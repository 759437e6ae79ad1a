// Function names as a CRL file stores them, in the directory and in the
// needed-function lists: 7-bit characters, bit 7 set on the last one. The
// format keeps each in a zero-terminated slot.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace murke {

// The longest name a 9-byte slot holds.
inline constexpr std::size_t function_name_limit = 8;

constexpr bool ends_name(std::uint8_t b) { return (b & 0x80) != 0; }
constexpr char name_character(std::uint8_t b) { return static_cast<char>(b & 0x7F); }

// The name held by the characters `raw` of a slot: it ends at its first 00.
inline std::string name_in_slot(std::string_view raw) { return std::string(raw.substr(0, raw.find('\0'))); }

}  // namespace murke
