// The lexical forms of a listing line: names, strings, the comment, and the
// split of a line into label, mnemonic and operands.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace murke {

constexpr bool is_name_start(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '?' || c == '@';
}
constexpr bool is_name_char(char c) { return is_name_start(c) || (c >= '0' && c <= '9'); }
constexpr char upper_char(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string upper_text(std::string_view text);
std::string_view trimmed(std::string_view text);
bool is_name(std::string_view text);

// The end of the string that opens with the quote at `open` (the position
// behind its closing quote), or npos when it is not closed. Its bytes are
// appended to `bytes` when given. Inside quotes '' is one quote; at the start
// of a string, '' followed by anything but a quote or a comma is the
// listing's form of a string that begins with a quote, and ''' before a
// comma or the end is the listing's string of one quote.
std::size_t string_end(std::string_view text, std::size_t open, std::string* bytes = nullptr);

// Where the comment of `line` begins (its ';' outside strings), or npos.
std::size_t comment_start(std::string_view line);

// Views into the line and into its upper-cased copy, which must outlive it.
struct SourceStatement {
    std::string_view label;           // defined here, upper case, without its colon
    std::string_view mnemonic;        // upper case; EQU when the line is NAME EQU value
    std::string_view operands;        // as written, trimmed, without the comment
    std::string_view upper_operands;  // the same, upper case
    std::optional<long> size_comment;  // the N of a ";size N" line
    std::string error;
};

// `line` without its line end; `upper` the same bytes upper-cased.
SourceStatement parse_statement(std::string_view line, std::string_view upper);

}  // namespace murke
