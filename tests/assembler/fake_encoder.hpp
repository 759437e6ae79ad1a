// A stand-in for the instruction encoder that knows a handful of
// instructions, enough to drive the assembler's passes: NOP, RET, LD HL,nn,
// LD A,n, LD (IX+d),A, JP nn, CALL nn and JR e.
#pragma once

#include "assembler/encoder.hpp"

namespace murke::test {

// Turns a parsed instruction into bytes by trying a fixed chain of mnemonic and operand tests, of
// which the first match returns. Each success also lists the field that holds an operand: the
// operand's index, the kind of field and its offset in the bytes. A refusal carries no bytes and
// no fields, just an error text. The encoder keeps no state, so calls may come in any order.
class FakeEncoder final : public InstructionEncoder {
public:
    Encoding encode(const ParsedInstruction& insn) const override {
        const auto& ops = insn.operands;
        const auto is = [&](std::size_t i, OperandKind kind, const char* name = "") {
            return ops.size() > i && ops[i].kind == kind && ops[i].name == name;
        };
        const auto byte = [](std::int32_t v) { return static_cast<std::uint8_t>(v & 0xFF); };
        // Shared by the 16-bit forms: the low byte goes first, so JP 1234H gives C3 34 12. The
        // range takes both signed and unsigned readings of a word, so -1 and FFFFH give the same
        // bytes.
        const auto word = [&](std::uint8_t opcode, std::int32_t v, std::size_t operand) -> Encoding {
            if (v < -0x8000 || v > 0xFFFF) return {{}, {}, "operand out of range"};
            return {{opcode, byte(v), byte(v >> 8)}, {{operand, FieldKind::word, 1}}, {}};
        };
        if (insn.mnemonic == "NOP" && ops.empty()) return {{0x00}, {}, {}};
        if (insn.mnemonic == "RET" && ops.empty()) return {{0xC9}, {}, {}};
        if (insn.mnemonic == "LD" && ops.size() == 2 && is(0, OperandKind::name, "HL") && is(1, OperandKind::expression)) {
            return word(0x21, ops[1].value, 1);
        }
        if (insn.mnemonic == "LD" && ops.size() == 2 && is(0, OperandKind::name, "A") && is(1, OperandKind::expression)) {
            if (ops[1].value < -0x80 || ops[1].value > 0xFF) return {{}, {}, "operand out of range"};
            return {{0x3E, byte(ops[1].value)}, {{1, FieldKind::byte, 1}}, {}};
        }
        if (insn.mnemonic == "LD" && ops.size() == 2 && is(0, OperandKind::indexed, "IX") && is(1, OperandKind::name, "A")) {
            return {{0xDD, 0x77, byte(ops[0].value)}, {{0, FieldKind::displacement, 2}}, {}};
        }
        if (insn.mnemonic == "JP" && ops.size() == 1 && is(0, OperandKind::expression)) return word(0xC3, ops[0].value, 0);
        if (insn.mnemonic == "CALL" && ops.size() == 1 && is(0, OperandKind::expression)) return word(0xCD, ops[0].value, 0);
        if (insn.mnemonic == "JR" && ops.size() == 1 && is(0, OperandKind::expression)) {
            // The distance counts from behind the two-byte instruction: a JR at 10 to 10 gives -2,
            // stored as FEH.
            const std::int32_t distance = ops[0].value - (insn.address + 2);
            if (distance < -128 || distance > 127) return {{}, {}, "relative jump out of range"};
            return {{0x18, byte(distance)}, {{0, FieldKind::relative_target, 1}}, {}};
        }
        return {{}, {}, "no such instruction"};
    }
};

}  // namespace murke::test
