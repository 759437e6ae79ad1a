// The number forms of the listing, one function each, printed by hand: they
// are made for every operand of every instruction, and a general formatter
// costs more than the rest of the decoding. Each puts its characters into
// the line being built, so that a line needs no string for any number; all
// are constexpr, so that the printer's fixed texts can be made at compile
// time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace murke {

// A few characters held in place; also a place to put a number form's
// characters into.
struct NumberText {
    char text[16]{};
    std::uint8_t size = 0;
    constexpr operator std::string_view() const { return {text, size}; }
    std::string str() const { return {text, size}; }
    constexpr void put(char c) { text[size++] = c; }
};

namespace number_digits {

inline constexpr std::string_view hex = "0123456789ABCDEF";

// "00" to "99", the two digits of every number below 100.
inline constexpr std::array<char, 200> decimal_pairs = [] {
    std::array<char, 200> pairs{};
    for (std::size_t i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// Puts `value` in `base` (10 or 16, upper-case digits) with at least
// `min_digits` digits, padded with zeros. The longest form, "$", sign, ten
// digits, "D", fits a NumberText.
template <unsigned base, typename Out>
constexpr void put(Out& out, unsigned value, std::size_t min_digits) {
    char digits[12]{};
    std::size_t n = 0;
    do {
        digits[n++] = hex[value % base];
        value /= base;
    } while (value != 0);
    while (n < min_digits) digits[n++] = '0';
    while (n > 0) out.put(digits[--n]);
}

// A byte in hexadecimal without leading zeros.
template <typename Out>
constexpr void put_hex_byte(Out& out, unsigned byte) {
    if (byte >= 16) out.put(hex[byte >> 4]);
    out.put(hex[byte & 15]);
}

template <typename Out>
constexpr void put_label(Out& out, unsigned number, bool definition) {
    out.put('Z');
    if (number < 10000) {
        // The four places of every label number below 10000, two at a time.
        const std::size_t high = 2 * (number / 100);
        const std::size_t low = 2 * (number % 100);
        out.put(decimal_pairs[high]);
        out.put(decimal_pairs[high + 1]);
        out.put(decimal_pairs[low]);
        out.put(decimal_pairs[low + 1]);
    } else {
        put<10>(out, number, 4);
    }
    if (definition) out.put(':');
}

}  // namespace number_digits

// Each form is put into an `Out` that takes characters one by one
// (`out.put(c)`): written straight into a line, a number is never held in
// one place and then copied as a whole, which would wait for the narrow
// writes that made it. The *_text forms hold the same text in a NumberText.

// "0%XH": 0, upper-case hexadecimal without leading zeros, H (05H, 0C3H, 04DH).
template <typename Out>
constexpr void put_hex_number(Out& out, unsigned value) {
    using namespace number_digits;
    out.put('0');
    if (value < 256) {
        put_hex_byte(out, value);
    } else {
        put<16>(out, value, 1);
    }
    out.put('H');
}
constexpr NumberText hex_number_text(unsigned value) {
    NumberText t;
    put_hex_number(t, value);
    return t;
}
inline std::string hex_number(unsigned value) { return hex_number_text(value).str(); }

// "0%X%02XH": the high byte unpadded, the low byte in two digits (0005H, 0C000H).
template <typename Out>
constexpr void put_hex_word(Out& out, std::uint8_t high, std::uint8_t low) {
    using namespace number_digits;
    out.put('0');
    put_hex_byte(out, high);
    out.put(hex[low >> 4]);
    out.put(hex[low & 15]);
    out.put('H');
}
inline std::string hex_word(std::uint8_t high, std::uint8_t low) {
    NumberText t;
    put_hex_word(t, high, low);
    return t.str();
}

// "%u": a decimal number (a displacement's magnitude, inline data).
template <typename Out>
constexpr void put_decimal(Out& out, unsigned value) {
    number_digits::put<10>(out, value, 1);
}

// "Z%04d": a label reference.
template <typename Out>
constexpr void put_label_reference(Out& out, unsigned number) {
    number_digits::put_label(out, number, false);
}
inline std::string label_reference(unsigned number) {
    NumberText t;
    put_label_reference(t, number);
    return t.str();
}

// "Z%04u:": a label definition at the start of a line.
constexpr NumberText label_definition_text(unsigned number) {
    NumberText t;
    number_digits::put_label(t, number, true);
    return t;
}
inline std::string label_definition(unsigned number) { return label_definition_text(number).str(); }

// "$%c%dD": a relative distance ($+5D, $-126D), the sign apart from the magnitude.
template <typename Out>
constexpr void put_relative_distance(Out& out, char sign, unsigned magnitude) {
    out.put('$');
    out.put(sign);
    number_digits::put<10>(out, magnitude, 1);
    out.put('D');
}
inline std::string relative_distance(char sign, unsigned magnitude) {
    NumberText t;
    put_relative_distance(t, sign, magnitude);
    return t.str();
}

}  // namespace murke
