// Byte classes that decide which code bytes count as text.
#pragma once

#include <cstdint>

namespace murke {

// 20h to 7Eh; with half-width katakana admitted also A1h to DFh.
constexpr bool is_printable(std::uint8_t b, bool katakana) {
    return (b >= 0x20 && b <= 0x7E) || (katakana && b >= 0xA1 && b <= 0xDF);
}

// Bytes printed as hexadecimal items, never inside quotes: the terminator,
// tab, line feed, carriage return and the two quote characters.
constexpr bool is_special(std::uint8_t b) {
    return b == 0x00 || b == 0x09 || b == 0x0A || b == 0x0D || b == 0x22 || b == 0x27;
}

constexpr bool is_string_material(std::uint8_t b, bool katakana) {
    return is_printable(b, katakana) || is_special(b);
}

constexpr bool is_letter(std::uint8_t b) { return (b >= 0x41 && b <= 0x5A) || (b >= 0x61 && b <= 0x7A); }

constexpr bool is_kana_or_space(std::uint8_t b) { return (b >= 0xA6 && b <= 0xDF) || b == 0x20; }

}  // namespace murke
