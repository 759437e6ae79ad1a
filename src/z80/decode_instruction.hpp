// The decoder: the bytes of one instruction at a position of a function's
// code become an Instruction. It prints nothing and drives nothing.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "crl/function_module.hpp"
#include "crl/labels.hpp"
#include "murke/instruction.hpp"
#include "murke/options.hpp"
#include "z80/opcode_table.hpp"

namespace murke {

// What the decoder reads: the loaded module, its built labels, the options.
struct DecodeInput {
    const FunctionModule& module;
    const LabelTable& labels;
    const DecodeOptions& options;
};

// The instruction at `pc` (below the code length). `relocation` is the next
// relocation entry not yet matched; the list is consumed strictly in order,
// and a relocated word operand moves it on. Under -E every word operand is
// looked up by its offset instead, and `relocation` stays.
Instruction decode_instruction(const DecodeInput& input, std::uint16_t pc, std::uint16_t& relocation);

// The opcodes the 8080 lacks; under -I each is a raw byte.
constexpr bool z80_only(std::uint8_t op) {
    switch (op) {
    case 0x08: case 0x10: case 0x18: case 0x20: case 0x28: case 0x30: case 0x38:
    case 0xCB: case 0xDD: case 0xED: case 0xFD: return true;
    default: return false;
    }
}

// Every shape's instruction as far as the opcode fixes it: its mnemonic and
// the fixed parts of its operands, in the order of the shape table.
extern const std::array<Instruction, shape_count> fixed_instructions;

// decode_instruction into `insn`, every field of which it sets; answers the
// shape the instruction was decoded by, or nothing when it is raw bytes or
// cut off.
const Shape* decode_any_instruction(const DecodeInput& input, std::uint16_t pc, std::uint16_t& relocation,
                                    Instruction& insn);

// An unprefixed opcode with a word behind it (LD rr,nn, JP nn, LD (nn),A
// and the like), loaded whole and without a label inside: the instruction as
// the opcode fixes it and its word, named when it is relocated. Nothing for
// any other, and for a JP or CALL on a plain number that enters a run-time
// routine, which may take inline data: decode_any_instruction decodes those.
const Shape* decode_word_instruction(const DecodeInput& input, std::uint16_t pc, std::uint16_t& relocation,
                                     Instruction& insn);

// The target of a relative jump at `address` by the byte `e` behind its
// opcode; nothing for distances +128 and +129, which would print as -128 and
// -127: those stay bytes.
constexpr std::optional<std::uint16_t> relative_target(std::uint16_t address, std::uint8_t e) {
    const int distance = static_cast<std::int8_t>(e) + 2;
    if (distance >= 128) return std::nullopt;
    return static_cast<std::uint16_t>(address + distance);
}

// The same as decode_any_instruction, inline for the commonest cases: a
// loaded unprefixed opcode without operand bytes, or with one operand byte
// (n, a port, the distance of JR) that is loaded and holds no label, takes
// its instruction as the opcode fixes it, and the byte; one with a word
// operand goes first to decode_word_instruction.
inline const Shape* decode_instruction(const DecodeInput& input, std::uint16_t pc, std::uint16_t& relocation,
                                       Instruction& insn) {
    const FunctionModule& module = input.module;
    if (pc < module.loaded) {
        const std::uint8_t b1 = module.code_buffer[pc];
        const Shape& shape = shape_of(Group::main, b1);
        if (shape.kind == ShapeKind::instruction && shape.operand_bytes == 2) {
            if (const Shape* word_shape = decode_word_instruction(input, pc, relocation, insn)) return word_shape;
        } else if (shape.kind == ShapeKind::instruction && shape.operand_bytes <= 1 &&
                   !(input.options.only_8080 && z80_only(b1))) {
            const Instruction& fixed = fixed_instructions[static_cast<std::size_t>(Group::main) * 256 + b1];
            if (shape.operand_bytes == 0) {
                insn = fixed;
                insn.address = pc;
                insn.bytes = {b1};
                insn.byte_count = 1;
                insn.length = 1;
                return &shape;
            }
            const std::size_t i = shape.operands[0].slot == Slot::fixed ? 1 : 0;
            const std::size_t next = pc + 1u;
            if (next < module.code_length && next < module.loaded &&
                !label_at(input.labels, static_cast<std::uint16_t>(next))) {
                const std::uint8_t n = module.code_buffer[next];
                std::uint16_t value = n;
                if (shape.operands[i].slot == Slot::distance) {
                    const auto target = relative_target(pc, n);
                    if (!target) return decode_any_instruction(input, pc, relocation, insn);
                    value = *target;
                }
                insn = fixed;
                insn.operands[i].value = value;
                insn.address = pc;
                insn.bytes = {b1, n};
                insn.byte_count = 2;
                insn.length = 2;
                return &shape;
            }
        }
    }
    return decode_any_instruction(input, pc, relocation, insn);
}

// Whether a relocated word of `value` names a needed function: the start of
// its entry in the jump table, 3k.
inline bool is_external_entry(const FunctionModule& module, std::uint16_t value) {
    return value % 3 == 0 && value != 0 && value / 3u <= module.externals.size();
}

// Names the word `operand` (its value read) of relocation entry `entry`: a
// needed function or a label.
void name_relocated_word(const DecodeInput& input, std::uint16_t entry, Operand& operand);

}  // namespace murke
