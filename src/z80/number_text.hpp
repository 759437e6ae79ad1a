// The number forms of the listing, one function each.
#pragma once

#include <cstdint>
#include <string>

namespace murke {

// "0%XH": 0, upper-case hexadecimal without leading zeros, H (05H, 0C3H, 04DH).
std::string hex_number(unsigned value);
// "0%X%02XH": the high byte unpadded, the low byte in two digits (0005H, 0C000H).
std::string hex_word(std::uint8_t high, std::uint8_t low);
// "Z%04d": a label reference.
std::string label_reference(unsigned number);
// "Z%04u:": a label definition at the start of a line.
std::string label_definition(unsigned number);
// "$%c%dD": a relative distance ($+5D, $-126D), the sign apart from the magnitude.
std::string relative_distance(char sign, unsigned magnitude);

}  // namespace murke
