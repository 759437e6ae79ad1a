#include "listing/decode_function.hpp"

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "strings/strings.hpp"
#include "z80/instruction_stream.hpp"
#include "z80/line_buffer.hpp"
#include "z80/number_text.hpp"
#include "z80/print_line.hpp"

namespace murke {

namespace {

// JP nn: string recognition looks at what follows it.
bool is_far_jump(const Instruction& insn) {
    return insn.status == DecodeStatus::decoded && insn.mnemonic == Mnemonic::JP &&
           insn.operands[0].kind == OperandKind::immediate;
}

// The room an instruction line is printed into; a longer one goes through a string.
constexpr std::size_t line_room = 128;

// One instruction line: a tab, the instruction's text and a line feed.
void emit_line(LineBuffer& lines, const Instruction& insn, const Shape* shape, const PrintOptions& print,
               std::string& line) {
    const std::span<char> room = lines.room(line_room).first(line_room);
    room[0] = '\t';
    if (const std::size_t length = print_instruction_into(insn, shape, print, room.subspan(1, line_room - 2))) {
        room[1 + length] = '\n';
        lines.commit(length + 2);
        return;
    }
    line.assign(1, '\t');
    print_instruction(insn, print, line);
    line += '\n';
    lines.emit(line);
}

// Under -E: when the instruction at the position would take a relocated word
// into its bytes other than as its word operand, the bytes before the word
// become DB lines and the word a DW line; answers whether they did.
bool show_crossed_word(InstructionStream& stream) {
    const auto word = stream.crossed_word(stream.peek());
    if (!word) return false;
    while (stream.position() < *word) {
        stream.sink().emit("\tDB\t" + hex_number(stream.opcode()) + "\n");
        stream.take(1);
        stream.define_label();
    }
    stream.show_relocated_word(*stream.relocated_word_at(*word));
    return true;
}

// The lines of the function into `lines`.
FunctionEnd list_function(InstructionStream& stream, const FunctionModule& module, const ListingOptions& options,
                          ConsoleCheck* check_console) {
    LineBuffer& lines = stream.sink();
    // Code that ends inside its own jump table has no instruction to show.
    if (module.code_length < module.jump_table_end) {
        stream.end_function();
        return FunctionEnd::finished;
    }
    const PrintOptions print{options.decode.only_8080};
    if (stream.complete()) stream.define_jump_table_labels();
    std::string line;  // for a line too long for the room
    Instruction insn;
    bool after_jump = false;
    // An idle answer holds until text goes on to the sink (see ConsoleCheck):
    // the count of hand-ons it was given at, or none.
    constexpr std::size_t no_idle_answer = SIZE_MAX;
    std::size_t idle_since = no_idle_answer;
    for (;;) {
        if (check_console && idle_since != lines.hand_ons()) {
            if (check_console->idle()) {
                idle_since = lines.hand_ons();
            } else {
                idle_since = no_idle_answer;
                lines.hand_on();
                if (check_console->check() == Flow::stop) return FunctionEnd::stopped;
            }
        }
        if (stream.start_instruction() == Flow::stop) return FunctionEnd::finished;
        if (recognise_strings(stream, options.strings, after_jump) == Flow::stop) return FunctionEnd::finished;
        if (stream.complete() && show_crossed_word(stream)) {
            after_jump = false;
            continue;
        }
        const Shape* shape = stream.decode(insn);
        emit_line(lines, insn, shape, print, line);
        if (insn.status == DecodeStatus::cut_off) {
            stream.end_function();
            return FunctionEnd::finished;
        }
        after_jump = is_far_jump(insn);
    }
}

}  // namespace

FunctionEnd decode_function(const FunctionModule& module, const LabelTable& labels, const ListingOptions& options,
                            TextSink& sink, ConsoleCheck* check_console) {
    const DecodeInput input{module, labels, options.decode};
    LineBuffer lines(sink);
    InstructionStream stream(input, lines, module.jump_table_end);
    const FunctionEnd end = list_function(stream, module, options, check_console);
    lines.hand_on();
    return end;
}

}  // namespace murke
