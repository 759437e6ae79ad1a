// The number forms of the listing, one function each, printed by hand: they
// are made for every operand of every instruction, and a general formatter
// costs more than the rest of the decoding. Each gives its text as a
// NumberText, a few characters held in place, so that a line can be built
// without a string for every number; all are constexpr, so that the
// printer's fixed texts can be made at compile time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

namespace murke {

struct NumberText {
    char text[16]{};
    std::uint8_t size = 0;
    constexpr operator std::string_view() const { return {text, size}; }
    std::string str() const { return {text, size}; }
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

// Writes `value` in `base` (10 or 16, upper-case digits) with at least
// `min_digits` digits, padded with zeros, from text[at] on; answers the end.
// The longest form, "$", sign, ten digits, "D", fits a NumberText.
template <unsigned base>
constexpr std::size_t put(NumberText& t, std::size_t at, unsigned value, std::size_t min_digits) {
    char digits[12]{};
    std::size_t n = 0;
    do {
        digits[n++] = hex[value % base];
        value /= base;
    } while (value != 0);
    while (n < min_digits) digits[n++] = '0';
    while (n > 0) t.text[at++] = digits[--n];
    return at;
}

// A byte in hexadecimal without leading zeros, from text[at] on.
constexpr std::size_t put_hex_byte(NumberText& t, std::size_t at, unsigned byte) {
    if (byte >= 16) t.text[at++] = hex[byte >> 4];
    t.text[at++] = hex[byte & 15];
    return at;
}

constexpr NumberText& ending_at(NumberText& t, std::size_t end) {
    t.size = static_cast<std::uint8_t>(end);
    return t;
}

constexpr NumberText label_text(unsigned number, bool definition) {
    NumberText t;
    t.text[0] = 'Z';
    std::size_t end = 5;
    if (number < 10000) {
        // The four places of every label number below 10000, two at a time.
        const std::size_t high = 2 * (number / 100);
        const std::size_t low = 2 * (number % 100);
        if (std::is_constant_evaluated()) {
            t.text[1] = decimal_pairs[high];
            t.text[2] = decimal_pairs[high + 1];
            t.text[3] = decimal_pairs[low];
            t.text[4] = decimal_pairs[low + 1];
        } else {
            std::memcpy(t.text + 1, &decimal_pairs[high], 2);
            std::memcpy(t.text + 3, &decimal_pairs[low], 2);
        }
    } else {
        end = put<10>(t, 1, number, 4);
    }
    if (definition) t.text[end++] = ':';
    return ending_at(t, end);
}

}  // namespace number_digits

// "0%XH": 0, upper-case hexadecimal without leading zeros, H (05H, 0C3H, 04DH).
constexpr NumberText hex_number_text(unsigned value) {
    using namespace number_digits;
    NumberText t;
    t.text[0] = '0';
    std::size_t end = value < 256 ? put_hex_byte(t, 1, value) : put<16>(t, 1, value, 1);
    t.text[end++] = 'H';
    return ending_at(t, end);
}
inline std::string hex_number(unsigned value) { return hex_number_text(value).str(); }

// "0%X%02XH": the high byte unpadded, the low byte in two digits (0005H, 0C000H).
constexpr NumberText hex_word_text(std::uint8_t high, std::uint8_t low) {
    using namespace number_digits;
    NumberText t;
    t.text[0] = '0';
    std::size_t end = put_hex_byte(t, 1, high);
    t.text[end++] = hex[low >> 4];
    t.text[end++] = hex[low & 15];
    t.text[end++] = 'H';
    return ending_at(t, end);
}
inline std::string hex_word(std::uint8_t high, std::uint8_t low) { return hex_word_text(high, low).str(); }

// "%u": a decimal number (a displacement's magnitude, inline data).
constexpr NumberText decimal_text(unsigned value) {
    using namespace number_digits;
    NumberText t;
    return ending_at(t, put<10>(t, 0, value, 1));
}

// "Z%04d": a label reference.
constexpr NumberText label_reference_text(unsigned number) { return number_digits::label_text(number, false); }
inline std::string label_reference(unsigned number) { return label_reference_text(number).str(); }

// "Z%04u:": a label definition at the start of a line.
constexpr NumberText label_definition_text(unsigned number) { return number_digits::label_text(number, true); }
inline std::string label_definition(unsigned number) { return label_definition_text(number).str(); }

// "$%c%dD": a relative distance ($+5D, $-126D), the sign apart from the magnitude.
constexpr NumberText relative_distance_text(char sign, unsigned magnitude) {
    using namespace number_digits;
    NumberText t;
    t.text[0] = '$';
    t.text[1] = sign;
    std::size_t end = put<10>(t, 2, magnitude, 1);
    t.text[end++] = 'D';
    return ending_at(t, end);
}
inline std::string relative_distance(char sign, unsigned magnitude) {
    return relative_distance_text(sign, magnitude).str();
}

}  // namespace murke
