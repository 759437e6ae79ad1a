// The one description of the instruction set: for every opcode of every
// group, its mnemonic and the forms of its operands. The decoder reads it
// from opcode to form, the encoder from form to opcode.
#pragma once

#include <array>
#include <cstdint>

#include "murke/instruction.hpp"

namespace murke {

// The opcode groups; an index opcode after DD CB d or FD CB d is in ddcb or fdcb.
enum class Group : std::uint8_t { main, cb, ed, dd, fd, ddcb, fdcb };
inline constexpr std::array<Group, 7> all_groups = {Group::main, Group::cb,   Group::ed,  Group::dd,
                                                    Group::fd,   Group::ddcb, Group::fdcb};

// Where an operand's variable part comes from in the bytes behind the opcode.
enum class Slot : std::uint8_t {
    fixed,        // wholly given by the opcode
    byte,         // n: one byte
    word,         // nn: two bytes, low first
    displacement, // d of (IX+d)
    distance,     // e of JR and DJNZ
};

// The kind of an operand and what the opcode fixes of it; kept small, as
// the table holds one per operand of every opcode.
struct FixedOperand {
    OperandKind kind = OperandKind::none;
    Reg reg = Reg::A;
    Condition condition = Condition::NZ;
    bool word = false;
    std::uint8_t value = 0;  // of RST, IM and a bit number
};

struct OperandForm {
    FixedOperand fixed{};
    Slot slot = Slot::fixed;
};

enum class ShapeKind : std::uint8_t {
    instruction,
    raw,     // no instruction: shown as its bytes
    prefix,  // CB, DD, ED, FD in the main group
};

struct Shape {
    ShapeKind kind = ShapeKind::raw;
    Mnemonic mnemonic = Mnemonic::NOP;
    std::array<OperandForm, 2> operands{};
    bool undocumented = false;
    std::uint8_t operand_bytes = 0;  // bytes behind the opcode that the operands take
};

// An operand as far as the opcode fixes it; the decoder reads the rest.
constexpr void set_fixed_part(Operand& operand, const FixedOperand& fixed) {
    operand.kind = fixed.kind;
    operand.reg = fixed.reg;
    operand.condition = fixed.condition;
    operand.word = fixed.word;
    operand.value = fixed.value;
}

// A shape's instruction as far as the opcode fixes it: its mnemonic and the
// fixed parts of its operands.
constexpr Instruction fixed_instruction_of(const Shape& shape) {
    Instruction insn;
    insn.mnemonic = shape.mnemonic;
    insn.undocumented = shape.undocumented;
    for (std::size_t i = 0; i < insn.operands.size(); ++i) set_fixed_part(insn.operands[i], shape.operands[i].fixed);
    return insn;
}

using ShapeTable = std::array<std::array<Shape, 256>, all_groups.size()>;
// Every shape, worked out at compile time from the rows of opcode_rows.hpp.
extern const ShapeTable shape_table;

inline const Shape& shape_of(Group group, std::uint8_t opcode) {
    return shape_table[static_cast<std::size_t>(group)][opcode];
}

// The place of a shape of the table among all of them, group by group:
// group * 256 + opcode.
inline constexpr std::size_t shape_count = all_groups.size() * 256;
static_assert(sizeof(ShapeTable) == shape_count * sizeof(Shape), "the table's rows lie end to end");
inline std::size_t shape_index(const Shape& shape) {
    return static_cast<std::size_t>(reinterpret_cast<std::uintptr_t>(&shape) -
                                    reinterpret_cast<std::uintptr_t>(shape_table.data())) /
           sizeof(Shape);
}

// The bytes in front of the opcode: CB, ED, DD or FD, and DD CB / FD CB
// (whose displacement comes between them and the opcode).
struct GroupPrefix {
    std::array<std::uint8_t, 2> bytes{};
    std::uint8_t length = 0;
};
constexpr GroupPrefix prefix_of(Group group) {
    switch (group) {
    case Group::main: return {};
    case Group::cb: return {{0xCB}, 1};
    case Group::ed: return {{0xED}, 1};
    case Group::dd: return {{0xDD}, 1};
    case Group::fd: return {{0xFD}, 1};
    case Group::ddcb: return {{0xDD, 0xCB}, 2};
    case Group::fdcb: return {{0xFD, 0xCB}, 2};
    }
    return {};
}

}  // namespace murke
