// String items and line breaks. The column counter is a rough measure of the
// line: "'," counts 1, every hexadecimal item 4 and the start of the line
// nothing. Where the lines break depends on exactly this measure, so it is
// kept as it is rather than made precise.
#include "strings/string_lines.hpp"

#include <cstddef>
#include <cstdint>

#include "strings/character_classes.hpp"
#include "z80/number_text.hpp"

namespace murke {

namespace {

// A line whose counter has passed this is broken before the next byte.
constexpr int line_full = 45;
// Past line_full: the next byte starts a new line, so no line ends in a comma.
constexpr int break_next = 55;
// What a hexadecimal item counts, also the three characters of 00H to 0DH.
constexpr int hex_item_count = 4;

struct DbLine {
    int column = 0;
    bool quote_open = false;
};

void close_quote(LineBuffer& sink, DbLine& line) {
    sink.emit_char( '\'');
    line.quote_open = false;
}

void print_character(LineBuffer& sink, DbLine& line, std::uint8_t b, bool last) {
    if (!line.quote_open) {
        sink.emit_char('\'');
        ++line.column;
        line.quote_open = true;
    }
    sink.emit_char(static_cast<char>(b));
    ++line.column;
    if (last) {
        close_quote(sink, line);
        ++line.column;
    }
}

void print_hex_item(LineBuffer& sink, DbLine& line, std::uint8_t b, bool last) {
    if (line.quote_open) {
        sink.emit("',");
        ++line.column;
        line.quote_open = false;
    }
    sink.emit(hex_number_text(b));
    line.column += hex_item_count;
    if (!last && line.column < line_full) {
        sink.emit_char(',');
        ++line.column;
    } else {
        line.column = break_next;
    }
}

}  // namespace

void print_string_items(InstructionStream& stream, CodeRange range, bool quote_open) {
    LineBuffer& sink = stream.sink();
    DbLine line{0, quote_open};
    for (std::size_t offset = range.first; offset < range.end; ++offset) {
        const std::uint8_t b = stream.byte_in_code(offset).value_or(0);
        const bool last = offset + 1 == range.end;
        if (line.column > line_full) {
            line.column = 0;
            if (line.quote_open) close_quote(sink, line);
            sink.emit("\n\tDB\t");
        }
        if (is_special(b)) {
            print_hex_item(sink, line, b, last);
        } else {
            print_character(sink, line, b, last);
        }
    }
    sink.emit("\n");
}

}  // namespace murke
