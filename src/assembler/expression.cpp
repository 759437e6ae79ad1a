// Numbers are written as the listing writes them (0C3H, 12, 12D) or in
// binary (1010B); names are upper-cased before they are looked up.
#include "assembler/expression.hpp"

#include <algorithm>

#include "assembler/listing_syntax.hpp"

namespace murke {

namespace {

constexpr std::int64_t largest_number = 0xFFFF;

int digit_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 99;
}

// The number of `token` (digits and letters, the first a digit), or -1.
std::int64_t number_of(std::string_view token) {
    int base = 10;
    const char suffix = upper_char(token.back());
    if (suffix == 'H') base = 16;
    if (suffix == 'B') base = 2;
    if (suffix == 'H' || suffix == 'B' || suffix == 'D') token.remove_suffix(1);
    if (token.empty()) return -1;
    std::int64_t n = 0;
    for (const char c : token) {
        const int d = digit_value(upper_char(c));
        if (d >= base) return -1;
        n = n * base + d;
        if (n > largest_number) return -1;
    }
    return n;
}

}  // namespace

Evaluation evaluate(std::string_view text, const SymbolTable& symbols, std::int32_t dollar) {
    Evaluation e;
    const auto fail = [&](std::string why) {
        e.error = std::move(why);
        return e;
    };
    std::size_t i = 0;
    const auto skip = [&] {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    };
    bool first = true;
    for (;;) {
        skip();
        int sign = 1;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            sign = text[i] == '-' ? -1 : 1;
            ++i;
            skip();
        } else if (!first) {
            return fail("expected + or - in '" + std::string(text) + "'");
        }
        if (i >= text.size()) return fail("missing value in '" + std::string(text) + "'");
        const std::size_t start = i;
        if (text[i] == '$') {
            ++i;
            e.value.number += sign * dollar;
            e.value.addresses += sign;
        } else if (is_name_char(text[i])) {
            while (i < text.size() && is_name_char(text[i])) ++i;
            const std::string_view token = text.substr(start, i - start);
            if (!is_name_start(token[0])) {
                const std::int64_t n = number_of(token);
                if (n < 0) return fail("bad number '" + std::string(token) + "'");
                e.value.number += sign * static_cast<std::int32_t>(n);
            } else {
                // Names are upper case already as the listing writes them.
                const bool upper = std::none_of(token.begin(), token.end(), [](char c) { return c >= 'a' && c <= 'z'; });
                const std::string upper_copy = upper ? std::string() : upper_text(token);
                const std::string_view name = upper ? token : std::string_view(upper_copy);
                const auto found = symbols.find(name);
                if (found == symbols.end() || !found->second.known) {
                    if (std::find(e.undefined.begin(), e.undefined.end(), name) == e.undefined.end()) {
                        e.undefined.emplace_back(name);
                    }
                } else {
                    e.value.number += sign * found->second.value.number;
                    e.value.addresses += sign * found->second.value.addresses;
                }
            }
        } else {
            return fail("unexpected '" + std::string(1, text[i]) + "' in '" + std::string(text) + "'");
        }
        // Far past every field's range; keeps long sums from overflowing.
        if (e.value.number > 0xFFFFFF || e.value.number < -0xFFFFFF || e.value.addresses > 255 ||
            e.value.addresses < -255) {
            return fail("value too large in '" + std::string(text) + "'");
        }
        first = false;
        skip();
        if (i >= text.size()) return e;
    }
}

}  // namespace murke
