// Where the assembler meets the instruction set: an instruction line parsed
// into its mnemonic and operands goes in, its bytes come out. The assembler
// holds no opcode of its own; the encoder it is given knows them all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace murke {

enum class OperandKind {
    name,                 // a register or a condition: A, HL, AF', NZ, C
    register_indirect,    // (HL), (BC), (DE), (SP), (C), (IX), (IY)
    indexed,              // (IX+d) or (IY+d): name and the displacement in value
    expression,           // a number, an address
    indirect_expression,  // (nn)
};

struct Operand {
    OperandKind kind = OperandKind::expression;
    std::string name;        // upper case; for name, register_indirect and indexed
    std::int32_t value = 0;  // for indexed, expression and indirect_expression
};

struct ParsedInstruction {
    std::string mnemonic;  // upper case
    std::vector<Operand> operands;
    std::uint16_t address = 0;  // of the instruction's first byte, for relative jumps
};

// How the encoder placed an operand's value in the bytes: the assembler
// relocates a word that depends on an address, and refuses such a value in
// any other field except a relative jump's target.
enum class FieldKind { word, byte, displacement, relative_target };

struct OperandField {
    std::size_t operand = 0;   // index into ParsedInstruction::operands
    FieldKind kind = FieldKind::word;
    std::size_t position = 0;  // of the field's first byte in the instruction
};

struct Encoding {
    std::vector<std::uint8_t> bytes;  // empty when error says why
    // At least every word and every relative jump target; an operand without
    // one of these takes a plain number only.
    std::vector<OperandField> fields;
    std::string error;  // "no such instruction", "relative jump out of range", ...
};

class InstructionEncoder {
public:
    virtual ~InstructionEncoder() = default;
    virtual Encoding encode(const ParsedInstruction& instruction) const = 0;
};

}  // namespace murke
