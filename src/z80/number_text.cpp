// The number forms of the listing, printed by hand: they are made for every
// operand of every instruction, and a general formatter costs more than the
// rest of the decoding.
#include "z80/number_text.hpp"

#include <array>

namespace murke {

namespace {

// Writes `value` in `base` (10 or 16, upper-case digits) with at least
// `min_digits` digits, padded with zeros, from `out` on; answers the end.
// The longest form, "$", sign, ten digits, "D", fits a NumberText.
template <unsigned base>
char* put_digits(char* out, unsigned value, std::size_t min_digits) {
    constexpr char digit_chars[] = "0123456789ABCDEF";
    char digits[12];
    std::size_t n = 0;
    do {
        digits[n++] = digit_chars[value % base];
        value /= base;
    } while (value != 0);
    while (n < min_digits) digits[n++] = '0';
    while (n > 0) *out++ = digits[--n];
    return out;
}

// "00" to "99", the two digits of every number below 100.
constexpr std::array<char, 200> digit_pairs = [] {
    std::array<char, 200> pairs{};
    for (std::size_t i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// `t` with its text ending at `end`, a place inside it.
NumberText& ending_at(NumberText& t, const char* end) {
    t.size = static_cast<std::uint8_t>(end - t.text);
    return t;
}

NumberText label_text(unsigned number, bool definition) {
    NumberText t;
    t.text[0] = 'Z';
    char* end = t.text + 5;
    if (number < 10000) {
        // The four places of every label number below 10000, two at a time.
        const char* high = &digit_pairs[2 * (number / 100)];
        const char* low = &digit_pairs[2 * (number % 100)];
        t.text[1] = high[0];
        t.text[2] = high[1];
        t.text[3] = low[0];
        t.text[4] = low[1];
    } else {
        end = put_digits<10>(t.text + 1, number, 4);
    }
    if (definition) *end++ = ':';
    return ending_at(t, end);
}

}  // namespace

NumberText hex_number_text(unsigned value) {
    NumberText t;
    t.text[0] = '0';
    char* end = put_digits<16>(t.text + 1, value, 1);
    *end++ = 'H';
    return ending_at(t, end);
}

NumberText hex_word_text(std::uint8_t high, std::uint8_t low) {
    NumberText t;
    t.text[0] = '0';
    char* end = put_digits<16>(t.text + 1, high, 1);
    end = put_digits<16>(end, low, 2);
    *end++ = 'H';
    return ending_at(t, end);
}

NumberText decimal_text(unsigned value) {
    NumberText t;
    return ending_at(t, put_digits<10>(t.text, value, 1));
}

NumberText label_reference_text(unsigned number) { return label_text(number, false); }

NumberText label_definition_text(unsigned number) { return label_text(number, true); }

NumberText relative_distance_text(char sign, unsigned magnitude) {
    NumberText t;
    t.text[0] = '$';
    t.text[1] = sign;
    char* end = put_digits<10>(t.text + 2, magnitude, 1);
    *end++ = 'D';
    return ending_at(t, end);
}

}  // namespace murke
