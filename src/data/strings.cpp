// String recognition behind RET and JP nn: the trigger, the string's first
// item, the terminator line and the new scan behind it.
#include "data/strings.hpp"

#include <cstddef>
#include <cstdint>

#include "data/character_classes.hpp"
#include "data/string_lines.hpp"
#include "data/string_scan.hpp"
#include "z80/decode_context.hpp"
#include "z80/instruction_stream.hpp"
#include "z80/number_text.hpp"

namespace murke {

namespace {

constexpr std::uint8_t ret_opcode = 0xC9;

// Prints the `length` bytes from `first` on (`first` is byte 1) as DB lines.
Flow print_string(DecodeContext& ctx, std::size_t first, std::size_t length) {
    const std::uint8_t b = ctx.decode.byte[1];
    emit_char(ctx, '\t');
    if (b == ret_opcode) {
        // A RET in front of the text stays an instruction of its own.
        emit(ctx, "RET\n");
        if (fetch_opcode(ctx) == Flow::stop) return Flow::stop;
        emit(ctx, "\tDB\t");
        print_string_items(ctx, first + 1, first + length, false);
        return Flow::go_on;
    }
    emit(ctx, "DB\t");
    const bool quoted = is_printable(b, ctx.options.katakana_strings);
    if (quoted) {
        emit_char(ctx, '\'');
        emit_char(ctx, static_cast<char>(b));
    } else {
        emit(ctx, hex_number(b) + ",");
    }
    print_string_items(ctx, first + 1, first + length, quoted);
    return Flow::go_on;
}

}  // namespace

Flow recognise_strings(DecodeContext& ctx) {
    DecodeState& d = ctx.decode;
    if (ctx.options.no_strings) return Flow::go_on;
    if (d.byte[1] != ret_opcode && !d.after_jump) return Flow::go_on;
    if (!d.after_jump) {
        emit(ctx, "\tRET\n");
        if (fetch_opcode(ctx) == Flow::stop) return Flow::stop;
    }
    for (;;) {
        const std::size_t first = d.insn_start;
        const auto length = string_length(ctx, first);
        if (!length) return Flow::go_on;
        if (print_string(ctx, first, *length) == Flow::stop) return Flow::stop;
        // The string's bytes are printed; the last accepted byte is next.
        d.pc = static_cast<std::uint16_t>(first + *length);
        if (fetch_opcode(ctx) == Flow::stop) return Flow::stop;
        if (d.byte[1] != 0) return Flow::go_on;
        emit(ctx, "\tDB\t0\n");
        if (fetch_opcode(ctx) == Flow::stop) return Flow::stop;
    }
}

}  // namespace murke
