// The lexical forms of a listing line: names, strings, the comment, and the
// split of a line into label, mnemonic and operands.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace murke {

// What each byte is, as bits of one table, and its upper case: the tests
// run on every character of a listing.
enum CharClass : std::uint8_t {
    name_start_class = 1,    // A-Z a-z _ ? @
    name_char_class = 2,     // those and 0-9
    blank_class = 4,         // space, tab
    operand_stop_class = 8,  // ; , and the quote, where a scan of operands stops
};

inline constexpr std::array<std::uint8_t, 256> char_classes = [] {
    std::array<std::uint8_t, 256> classes{};
    for (unsigned i = 0; i < classes.size(); ++i) {
        const char c = static_cast<char>(i);
        const bool start = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '?' || c == '@';
        classes[i] = static_cast<std::uint8_t>((start ? name_start_class | name_char_class : 0) |
                                               (c >= '0' && c <= '9' ? name_char_class : 0) |
                                               (c == ' ' || c == '\t' ? blank_class : 0) |
                                               (c == ';' || c == ',' || c == '\'' ? operand_stop_class : 0));
    }
    return classes;
}();

inline constexpr std::array<char, 256> upper_chars = [] {
    std::array<char, 256> upper{};
    for (unsigned i = 0; i < upper.size(); ++i) {
        const char c = static_cast<char>(i);
        upper[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return upper;
}();

constexpr bool has_class(char c, CharClass k) { return (char_classes[static_cast<std::uint8_t>(c)] & k) != 0; }
constexpr bool is_name_start(char c) { return has_class(c, name_start_class); }
constexpr bool is_name_char(char c) { return has_class(c, name_char_class); }
constexpr bool is_blank(char c) { return has_class(c, blank_class); }
constexpr char upper_char(char c) { return upper_chars[static_cast<std::uint8_t>(c)]; }

// Names are the same in either case; messages give them upper-cased.
constexpr bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i] && upper_char(a[i]) != upper_char(b[i])) return false;
    }
    return true;
}

// Names of up to eight characters packed into one number, upper-cased, the
// first in the highest byte, for the lookups of names on every line.
constexpr std::uint64_t packed_on(std::uint64_t key, char c) {
    return key << 8 | static_cast<std::uint8_t>(upper_char(c));
}
constexpr std::uint64_t packed_name(std::string_view name) {
    std::uint64_t key = 0;
    for (const char c : name) key = packed_on(key, c);
    return key;
}

std::string upper_text(std::string_view text);
bool is_name(std::string_view text);

constexpr std::size_t skip_blanks(std::string_view text, std::size_t i) {
    while (i < text.size() && is_blank(text[i])) ++i;
    return i;
}

constexpr std::string_view trimmed(std::string_view text) {
    const std::size_t first = skip_blanks(text, 0);
    std::size_t last = text.size();
    while (last > first && is_blank(text[last - 1])) --last;
    return {text.data() + first, last - first};
}

// The end of the string that opens with the quote at `open` (the position
// behind its closing quote), or npos when it is not closed. Its bytes are
// appended to `bytes` when given. Inside quotes '' is one quote; at the start
// of a string, '' followed by anything but a quote or a comma is the
// listing's form of a string that begins with a quote, and ''' before a
// comma or the end is the listing's string of one quote.
std::size_t string_end(std::string_view text, std::size_t open, std::vector<std::uint8_t>* bytes = nullptr);

// Where the comment of `line` begins (its ';' outside strings, looked for
// from `from` on), or npos.
std::size_t comment_start(std::string_view line, std::size_t from = 0);

// Views into the line, which must outlive them, as written.
struct SourceStatement {
    std::string_view label;            // defined here, without its colon
    std::string_view mnemonic;         // EQU when the line is NAME EQU value
    std::uint64_t mnemonic_key = 0;    // its packed_name, the last eight characters of a longer one
    std::string_view operands;         // trimmed, without the comment
    std::optional<long> size_comment;  // the N of a ";size N" line
    std::string error;
    // The operands split at their commas as split_operands splits them, when
    // they hold no quote and are one to three items, none empty: most lines.
    std::array<std::string_view, 3> items{};
    std::size_t item_count = 0;
    bool split = false;
};

// `line` without its line end.
SourceStatement parse_statement(std::string_view line);

}  // namespace murke
