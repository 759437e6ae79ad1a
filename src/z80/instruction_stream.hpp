// The walk over a function's code: the position, the label definitions at
// instruction starts, the end of the code, and the decoding of the
// instruction at the position. String recognition takes its bytes from here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "murke/text_sink.hpp"
#include "z80/decode_instruction.hpp"
#include "z80/flow.hpp"

namespace murke {

// Offsets [first, end) of the code.
struct CodeRange {
    std::size_t first;
    std::size_t end;
};

class InstructionStream {
public:
    InstructionStream(const DecodeInput& input, TextSink& sink, std::uint16_t start)
        : input_(input), sink_(sink), pc_(start) {}

    std::uint16_t position() const { return pc_; }
    // Starts an instruction at the position: its label definition, or at
    // the end of the code "\tENDFUNC\n" and stop.
    Flow start_instruction();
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
    // Decodes the instruction at the position and moves past it.
    Instruction decode() {
        Instruction insn = decode_instruction(input_, pc_, relocation_);
        pc_ = static_cast<std::uint16_t>(pc_ + insn.length);
        return insn;
    }
    // "\tENDFUNC\n": the function's last line.
    void end_function() { sink_.emit("\tENDFUNC\n"); }
    TextSink& sink() { return sink_; }

private:
    const DecodeInput& input_;
    TextSink& sink_;
    std::uint16_t pc_;
    std::uint16_t relocation_ = 0;
};

}  // namespace murke
