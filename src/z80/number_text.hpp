// The number forms of the listing, one function each. Each gives its text
// as a NumberText, a few characters held in place, so that a line can be
// built without a string for every number.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace murke {

struct NumberText {
    char text[16];
    std::uint8_t size = 0;
    operator std::string_view() const { return {text, size}; }
    std::string str() const { return {text, size}; }
};

// "0%XH": 0, upper-case hexadecimal without leading zeros, H (05H, 0C3H, 04DH).
NumberText hex_number_text(unsigned value);
inline std::string hex_number(unsigned value) { return hex_number_text(value).str(); }
// "0%X%02XH": the high byte unpadded, the low byte in two digits (0005H, 0C000H).
NumberText hex_word_text(std::uint8_t high, std::uint8_t low);
inline std::string hex_word(std::uint8_t high, std::uint8_t low) { return hex_word_text(high, low).str(); }
// "%u": a decimal number (a displacement's magnitude, inline data).
NumberText decimal_text(unsigned value);
// "Z%04d": a label reference.
NumberText label_reference_text(unsigned number);
inline std::string label_reference(unsigned number) { return label_reference_text(number).str(); }
// "Z%04u:": a label definition at the start of a line.
NumberText label_definition_text(unsigned number);
inline std::string label_definition(unsigned number) { return label_definition_text(number).str(); }
// "$%c%dD": a relative distance ($+5D, $-126D), the sign apart from the magnitude.
NumberText relative_distance_text(char sign, unsigned magnitude);
inline std::string relative_distance(char sign, unsigned magnitude) {
    return relative_distance_text(sign, magnitude).str();
}

}  // namespace murke
