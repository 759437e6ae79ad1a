// The encoder: the opcode table read from form to opcode. Every instruction
// row of every group is a candidate of its mnemonic; the first whose operand
// kinds fit gives the bytes, so the unprefixed form wins where there are two.
#include <array>
#include <string>
#include <vector>

#include "murke/instruction.hpp"
#include "z80/opcode_table.hpp"

namespace murke {

namespace {

struct Candidate {
    Group group;
    std::uint8_t opcode;
    Shape shape;
};

constexpr std::size_t kind_count = static_cast<std::size_t>(OperandKind::bit) + 1;

// The rows of each mnemonic by the kind of their first operand, each list in
// group and opcode order.
using CandidateLists = std::array<std::array<std::vector<Candidate>, kind_count>, mnemonic_count>;

const CandidateLists& candidate_lists() {
    static const CandidateLists lists = [] {
        CandidateLists rows;
        for (const Group group : all_groups) {
            for (unsigned opcode = 0; opcode < 256; ++opcode) {
                const Shape& shape = shape_of(group, static_cast<std::uint8_t>(opcode));
                if (shape.kind != ShapeKind::instruction) continue;
                const auto first = static_cast<std::size_t>(shape.operands[0].fixed.kind);
                rows[static_cast<std::size_t>(shape.mnemonic)][first].push_back(
                    {group, static_cast<std::uint8_t>(opcode), shape});
            }
        }
        return rows;
    }();
    return lists;
}

// The condition C is written like the register C.
bool is_condition_c(const Operand& o) { return o.kind == OperandKind::reg8 && o.reg == Reg::C; }

bool operand_fits(const OperandForm& form, const Operand& o) {
    const FixedOperand& f = form.fixed;
    if (f.kind == OperandKind::condition && is_condition_c(o)) return f.condition == Condition::C;
    if (f.kind != o.kind) return false;
    switch (f.kind) {
    case OperandKind::reg8:
    case OperandKind::reg16:
    case OperandKind::reg_indirect:
    case OperandKind::indexed: return f.reg == o.reg;
    case OperandKind::condition: return f.condition == o.condition;
    case OperandKind::immediate:
    case OperandKind::bit: return form.slot != Slot::fixed || f.value == o.value;
    default: return true;
    }
}

int jump_distance(const Instruction& insn, const Operand& o) { return static_cast<std::int16_t>(o.value - insn.address) - 2; }

// Whether an operand that fits by kind can be encoded.
bool in_range(const Instruction& insn, const OperandForm& form, const Operand& o) {
    if (form.slot == Slot::byte) return o.value <= 0xFF;
    if (form.slot == Slot::distance) {
        const int e = jump_distance(insn, o);
        return e >= -128 && e <= 127;
    }
    return true;
}

// Why an operand that fits by kind is out of range.
std::string range_error(const Instruction& insn, const OperandForm& form, const Operand& o) {
    if (form.slot == Slot::byte) return "byte above 255: " + std::to_string(o.value);
    return "relative jump too far: " + std::to_string(jump_distance(insn, o) + 2) + " bytes";
}

Encoded bytes_of(const Candidate& c, const Instruction& insn) {
    Encoded out;
    const GroupPrefix prefix = prefix_of(c.group);
    for (std::uint8_t i = 0; i < prefix.length; ++i) out.bytes[out.length++] = prefix.bytes[i];
    const bool displacement_first = c.group == Group::ddcb || c.group == Group::fdcb;
    if (!displacement_first) out.bytes[out.length++] = c.opcode;
    for (std::size_t i = 0; i < c.shape.operands.size(); ++i) {
        const Operand& o = insn.operands[i];
        switch (c.shape.operands[i].slot) {
        case Slot::fixed: break;
        case Slot::byte: out.bytes[out.length++] = static_cast<std::uint8_t>(o.value); break;
        case Slot::displacement: out.bytes[out.length++] = static_cast<std::uint8_t>(o.displacement); break;
        case Slot::distance:
            out.bytes[out.length++] = static_cast<std::uint8_t>(o.value - insn.address - 2);
            break;
        case Slot::word:
            out.word_position = out.length;
            out.bytes[out.length++] = static_cast<std::uint8_t>(o.value);
            out.bytes[out.length++] = static_cast<std::uint8_t>(o.value >> 8);
            break;
        }
    }
    if (displacement_first) out.bytes[out.length++] = c.opcode;
    return out;
}

}  // namespace

EncodeResult encode_instruction(const Instruction& insn) {
    if (insn.status != DecodeStatus::decoded) {
        Encoded out;
        out.bytes = insn.bytes;
        out.length = insn.byte_count;
        return {out, {}};
    }
    // No mnemonic has rows for both the register C and the condition C as its
    // first operand, so the two lists are searched one after the other.
    const auto& by_kind = candidate_lists()[static_cast<std::size_t>(insn.mnemonic)];
    const Operand& first = insn.operands[0];
    std::array<const std::vector<Candidate>*, 2> lists = {&by_kind[static_cast<std::size_t>(first.kind)], nullptr};
    if (is_condition_c(first)) lists[1] = &by_kind[static_cast<std::size_t>(OperandKind::condition)];
    // The last row that fitted by kind but not by range, and its first
    // operand out of range: the text of the error is made only at the end.
    const OperandForm* out_of_range_form = nullptr;
    const Operand* out_of_range = nullptr;
    for (const std::vector<Candidate>* list : lists) {
        if (!list) continue;
        for (const Candidate& c : *list) {
            bool fits = true;
            std::size_t first_out_of_range = c.shape.operands.size();
            for (std::size_t i = 0; i < c.shape.operands.size() && fits; ++i) {
                fits = operand_fits(c.shape.operands[i], insn.operands[i]);
                if (fits && first_out_of_range == c.shape.operands.size() &&
                    !in_range(insn, c.shape.operands[i], insn.operands[i])) {
                    first_out_of_range = i;
                }
            }
            if (!fits) continue;
            if (first_out_of_range != c.shape.operands.size()) {
                out_of_range_form = &c.shape.operands[first_out_of_range];
                out_of_range = &insn.operands[first_out_of_range];
                continue;
            }
            return {bytes_of(c, insn), {}};
        }
    }
    if (out_of_range) return {std::nullopt, {range_error(insn, *out_of_range_form, *out_of_range)}};
    return {std::nullopt, {std::string(mnemonic_name(insn.mnemonic)) + ": the Z80 has no such form"}};
}

}  // namespace murke
