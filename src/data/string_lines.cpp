// String items and line breaks. The column counter is a rough measure of the
// line: "'," counts 1, every hexadecimal item 4 and the start of the line
// nothing. Where the lines break depends on exactly this measure, so it is
// kept as it is rather than made precise.
#include "data/string_lines.hpp"

#include <cstddef>
#include <cstdint>

#include "data/character_classes.hpp"
#include "z80/decode_context.hpp"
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

void close_quote(DecodeContext& ctx, DbLine& line) {
    emit_char(ctx, '\'');
    line.quote_open = false;
}

void print_character(DecodeContext& ctx, DbLine& line, std::uint8_t b, bool last) {
    if (!line.quote_open) {
        emit_char(ctx, '\'');
        ++line.column;
        line.quote_open = true;
    }
    emit_char(ctx, static_cast<char>(b));
    ++line.column;
    if (last) {
        close_quote(ctx, line);
        ++line.column;
    }
}

void print_hex_item(DecodeContext& ctx, DbLine& line, std::uint8_t b, bool last) {
    if (line.quote_open) {
        emit(ctx, "',");
        ++line.column;
        line.quote_open = false;
    }
    emit(ctx, hex_number(b));
    line.column += hex_item_count;
    if (!last && line.column < line_full) {
        emit_char(ctx, ',');
        ++line.column;
    } else {
        line.column = break_next;
    }
}

}  // namespace

void print_string_items(DecodeContext& ctx, std::size_t first, std::size_t end, bool quote_open) {
    DbLine line{0, quote_open};
    for (std::size_t offset = first; offset < end; ++offset) {
        const std::uint8_t b = code_byte(ctx.module, offset);
        const bool last = offset + 1 == end;
        if (line.column > line_full) {
            line.column = 0;
            if (line.quote_open) close_quote(ctx, line);
            emit(ctx, "\n\tDB\t");
        }
        if (is_special(b)) {
            print_hex_item(ctx, line, b, last);
        } else {
            print_character(ctx, line, b, last);
        }
    }
    emit(ctx, "\n");
}

}  // namespace murke
