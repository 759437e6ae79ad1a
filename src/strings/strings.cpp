// String recognition behind RET and JP nn: the trigger, the string's first
// item, the terminator line and the new scan behind it.
#include "strings/strings.hpp"

#include <cstddef>
#include <cstdint>

#include "strings/character_classes.hpp"
#include "strings/string_lines.hpp"
#include "strings/string_scan.hpp"
#include "z80/number_text.hpp"

namespace murke {

namespace {

constexpr std::uint8_t quote = 0x27;

// Prints the `length` bytes from the position on as DB lines.
Flow print_string(InstructionStream& stream, const StringOptions& options, std::size_t length) {
    LineBuffer& sink = stream.sink();
    const std::uint8_t b = stream.opcode();
    sink.emit_char('\t');
    if (b == ret_opcode) {
        // A RET in front of the text stays an instruction of its own.
        sink.emit("RET\n");
        stream.take(1);
        if (stream.start_instruction() == Flow::stop) return Flow::stop;
        sink.emit("\tDB\t");
        print_string_items(stream, stream.take(length - 1), false);
        return Flow::go_on;
    }
    sink.emit("DB\t");
    // Under -E a leading quote is the number 027H rather than the listing's
    // "''", so that any assembler reads the line one way.
    const bool quoted = is_printable(b, options.katakana_strings) && !(stream.complete() && b == quote);
    if (quoted) {
        sink.emit_char('\'');
        sink.emit_char(static_cast<char>(b));
    } else {
        sink.emit(hex_number(b) + ",");
    }
    const CodeRange string = stream.take(length);
    print_string_items(stream, {string.first + 1, string.end}, quoted);
    return Flow::go_on;
}

}  // namespace

Flow recognise_strings_here(InstructionStream& stream, const StringOptions& options, bool after_jump) {
    // Under -E a relocated word is never text: the instruction walk shows it.
    if (stream.relocated_word_at(stream.position())) return Flow::go_on;
    if (!after_jump) {
        stream.sink().emit("\tRET\n");
        stream.take(1);
        if (stream.start_instruction() == Flow::stop) return Flow::stop;
    }
    for (;;) {
        if (stream.relocated_word_at(stream.position())) return Flow::go_on;
        const auto length = string_length(stream, options, stream.position());
        if (!length) return Flow::go_on;
        if (print_string(stream, options, *length) == Flow::stop) return Flow::stop;
        // The string's bytes are printed; the last accepted byte is next.
        if (stream.start_instruction() == Flow::stop) return Flow::stop;
        if (stream.opcode() != 0) return Flow::go_on;
        stream.sink().emit("\tDB\t0\n");
        stream.take(1);
        if (stream.start_instruction() == Flow::stop) return Flow::stop;
    }
}

}  // namespace murke
