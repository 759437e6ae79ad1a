// The walk over a function's code: the position, the label definitions at
// instruction starts, the end of the code, and the decoding of the
// instruction at the position. String recognition takes its bytes from here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "z80/decode_instruction.hpp"
#include "z80/flow.hpp"
#include "z80/line_buffer.hpp"
#include "z80/number_text.hpp"

namespace murke {

// Offsets [first, end) of the code.
struct CodeRange {
    std::size_t first;
    std::size_t end;
};

class InstructionStream {
public:
    InstructionStream(const DecodeInput& input, LineBuffer& sink, std::uint16_t start);

    std::uint16_t position() const { return pc_; }
    // Starts an instruction at the position: its label definition, or at
    // the end of the code "\tENDFUNC\n" and stop.
    // Inline, as it runs for every instruction.
    Flow start_instruction() {
        if (pc_ == input_.module.code_length) {
            end_function();
            return Flow::stop;
        }
        if (label_at(pc_)) define_label();
        return Flow::go_on;
    }
    // Byte 1 of the instruction at the position.
    std::uint8_t opcode() const { return code_byte(input_.module, pc_); }
    // A byte of the code; nothing from the code length on.
    std::optional<std::uint8_t> byte_in_code(std::size_t offset) const {
        if (offset >= input_.module.code_length) return std::nullopt;
        return code_byte(input_.module, offset);
    }
    bool label_at(std::size_t offset) const {
        return murke::label_at(input_.labels, static_cast<std::uint16_t>(offset));
    }
    // The `count` bytes from the position on, which it moves past.
    CodeRange take(std::size_t count);
    // The label definition at the position, if a label lies there. Inline,
    // as nearly every line of some functions has one.
    void define_label() {
        if (const auto number = label_number_at(input_.labels, pc_)) {
            sink_.emit(label_definition_text(*number));
            if (complete()) defined_[*number] = true;
        }
    }
    // The instruction at the position, without moving past it.
    Instruction peek() const {
        std::uint16_t relocation = relocation_;
        return decode_instruction(input_, pc_, relocation);
    }
    // Decodes the instruction at the position into `insn` and moves past
    // it; answers the shape it was decoded by (see decode_instruction).
    const Shape* decode(Instruction& insn) {
        const Shape* shape = decode_instruction(input_, pc_, relocation_, insn);
        pc_ = static_cast<std::uint16_t>(pc_ + insn.length);
        return shape;
    }
    // "\tENDFUNC\n": the function's last line; under -E before it the
    // definitions of the labels that no line start gave.
    void end_function();
    LineBuffer& sink() { return sink_; }

    // -E: the listing complete for re-assembly.
    bool complete() const { return input_.options.complete; }
    // Under -E, the relocation entry whose word starts at `offset` and lies
    // within the code; otherwise nothing. Inline, as string recognition asks
    // it for every byte it scans.
    std::optional<std::uint16_t> relocated_word_at(std::size_t offset) const {
        if (!complete() || offset + 2 > input_.module.code_length) return std::nullopt;
        return relocation_entry_at(input_.labels, static_cast<std::uint16_t>(offset));
    }
    // Under -E, the first relocated word that `insn`, decoded at the
    // position, would take into its bytes other than as its word operand.
    std::optional<std::uint16_t> crossed_word(const Instruction& insn) const;
    // The DW line of the relocated word of `entry` at the position, which it
    // moves past: its label or the needed function's name.
    void show_relocated_word(std::uint16_t entry);
    // Under -E, the labels inside the jump table as EQUs of the needed
    // functions' names ("Z0000\tEQU\tNAME+1"), before the code.
    void define_jump_table_labels();

private:
    const DecodeInput input_;  // a copy: one reference less to follow on every instruction
    LineBuffer& sink_;
    std::uint16_t pc_;
    std::uint16_t relocation_ = 0;
    std::vector<bool> defined_;  // under -E, per label number: its definition given

    void define_missing_labels();
};

}  // namespace murke
