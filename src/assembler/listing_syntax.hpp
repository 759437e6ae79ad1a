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

// What each byte is, in one table: the tests run on every character of a
// listing.
struct CharClass {
    bool name_start = false;  // A-Z a-z _ ? @
    bool name_char = false;   // those and 0-9
    bool blank = false;       // space, tab
    char upper = 0;
};

inline constexpr std::array<CharClass, 256> char_classes = [] {
    std::array<CharClass, 256> classes{};
    for (unsigned i = 0; i < classes.size(); ++i) {
        const char c = static_cast<char>(i);
        CharClass& k = classes[i];
        k.name_start = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '?' || c == '@';
        k.name_char = k.name_start || (c >= '0' && c <= '9');
        k.blank = c == ' ' || c == '\t';
        k.upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return classes;
}();

constexpr const CharClass& class_of(char c) { return char_classes[static_cast<std::uint8_t>(c)]; }
constexpr bool is_name_start(char c) { return class_of(c).name_start; }
constexpr bool is_name_char(char c) { return class_of(c).name_char; }
constexpr bool is_blank(char c) { return class_of(c).blank; }
constexpr char upper_char(char c) { return class_of(c).upper; }

// Names are the same in either case; messages give them upper-cased.
constexpr bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i] && upper_char(a[i]) != upper_char(b[i])) return false;
    }
    return true;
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
