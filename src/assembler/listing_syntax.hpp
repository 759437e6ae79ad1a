// The lexical forms of a listing line: names, strings, the comment, and the
// split of a line into label, mnemonic and operands.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace murke {

constexpr bool is_name_start(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '?' || c == '@';
}
constexpr bool is_name_char(char c) { return is_name_start(c) || (c >= '0' && c <= '9'); }
constexpr char upper_char(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Names are the same in either case; messages give them upper-cased.
constexpr bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (upper_char(a[i]) != upper_char(b[i])) return false;
    }
    return true;
}

std::string upper_text(std::string_view text);
std::string_view trimmed(std::string_view text);
bool is_name(std::string_view text);

// The end of the string that opens with the quote at `open` (the position
// behind its closing quote), or npos when it is not closed. Its bytes are
// appended to `bytes` when given. Inside quotes '' is one quote; at the start
// of a string, '' followed by anything but a quote or a comma is the
// listing's form of a string that begins with a quote, and ''' before a
// comma or the end is the listing's string of one quote.
std::size_t string_end(std::string_view text, std::size_t open, std::vector<std::uint8_t>* bytes = nullptr);

// Where the comment of `line` begins (its ';' outside strings), or npos.
std::size_t comment_start(std::string_view line);

// Views into the line, which must outlive them, as written.
struct SourceStatement {
    std::string_view label;            // defined here, without its colon
    std::string_view mnemonic;         // EQU when the line is NAME EQU value
    std::string_view operands;         // trimmed, without the comment
    std::optional<long> size_comment;  // the N of a ";size N" line
    std::string error;
};

// `line` without its line end.
SourceStatement parse_statement(std::string_view line);

}  // namespace murke
