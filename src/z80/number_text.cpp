// The number forms of the listing, printed by hand: they are made for every
// operand of every instruction, and a general formatter costs more than the
// rest of the decoding.
#include "z80/number_text.hpp"

namespace murke {

namespace {

// Room for the longest form: "$", sign, ten digits, "D".
constexpr std::size_t longest_text = 16;

// Writes `value` in `base` (10 or 16, upper-case digits) with at least
// `min_digits` digits, padded with zeros, from `out` on; answers the end.
template <unsigned base>
char* put_digits(char* out, unsigned value, std::size_t min_digits) {
    constexpr char digit_chars[] = "0123456789ABCDEF";
    char digits[longest_text];
    std::size_t n = 0;
    do {
        digits[n++] = digit_chars[value % base];
        value /= base;
    } while (value != 0);
    while (n < min_digits) digits[n++] = '0';
    while (n > 0) *out++ = digits[--n];
    return out;
}

std::string label_text(unsigned number, bool definition) {
    char text[longest_text];
    text[0] = 'Z';
    char* end = put_digits<10>(text + 1, number, 4);
    if (definition) *end++ = ':';
    return std::string(text, end);
}

}  // namespace

std::string hex_number(unsigned value) {
    char text[longest_text];
    text[0] = '0';
    char* end = put_digits<16>(text + 1, value, 1);
    *end++ = 'H';
    return std::string(text, end);
}

std::string hex_word(std::uint8_t high, std::uint8_t low) {
    char text[longest_text];
    text[0] = '0';
    char* end = put_digits<16>(text + 1, high, 1);
    end = put_digits<16>(end, low, 2);
    *end++ = 'H';
    return std::string(text, end);
}

std::string label_reference(unsigned number) { return label_text(number, false); }

std::string label_definition(unsigned number) { return label_text(number, true); }

std::string relative_distance(char sign, unsigned magnitude) {
    char text[longest_text];
    text[0] = '$';
    text[1] = sign;
    char* end = put_digits<10>(text + 2, magnitude, 1);
    *end++ = 'D';
    return std::string(text, end);
}

}  // namespace murke
