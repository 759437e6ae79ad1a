// The encoder: the opcode table read from form to opcode. Every instruction
// row of every group is a candidate of its mnemonic; the first whose operand
// kinds fit gives the bytes, so the unprefixed form wins where there are two.
// The rows are indexed once per run, from the same table, by mnemonic and
// first operand, so that an instruction is matched against a few rows.
#include <array>
#include <span>
#include <string>
#include <vector>

#include "murke/instruction.hpp"
#include "z80/opcode_table.hpp"

namespace murke {

namespace {

// What a row asks of one operand, packed: the kind in the high half and,
// where the row fixes it, the register, condition or value in the low half.
// An operand fits when its own packed form, masked, equals the row's.
using OperandCode = std::uint32_t;
constexpr OperandCode kind_part = 0xFFFF0000;
constexpr OperandCode free_part = 0;
constexpr OperandCode fixed_part = 0xFFFF;

constexpr OperandCode code_of(OperandKind kind, unsigned part) {
    return static_cast<OperandCode>(kind) << 16 | (part & 0xFFFF);
}

// The part of an operand that a row may fix.
unsigned fixed_part_of(OperandKind kind, Reg reg, Condition condition, unsigned value) {
    switch (kind) {
    case OperandKind::reg8:
    case OperandKind::reg16:
    case OperandKind::reg_indirect:
    case OperandKind::indexed: return static_cast<unsigned>(reg);
    case OperandKind::condition: return static_cast<unsigned>(condition);
    case OperandKind::immediate:
    case OperandKind::bit: return value;
    default: return 0;
    }
}

bool row_fixes(const OperandForm& form) {
    switch (form.fixed.kind) {
    case OperandKind::reg8:
    case OperandKind::reg16:
    case OperandKind::reg_indirect:
    case OperandKind::indexed:
    case OperandKind::condition: return true;
    case OperandKind::immediate:
    case OperandKind::bit: return form.slot == Slot::fixed;
    default: return false;
    }
}

OperandCode code_of(const Operand& o) { return code_of(o.kind, fixed_part_of(o.kind, o.reg, o.condition, o.value)); }

struct Row {
    std::uint64_t match = 0;  // the two operands' codes, the second in the high word
    std::uint64_t mask = 0;
    std::array<Slot, 2> slots{};
    GroupPrefix prefix;
    std::uint8_t opcode = 0;
    bool displacement_first = false;  // DD CB d op, FD CB d op
};

std::uint64_t pair_of(OperandCode first, OperandCode second) { return std::uint64_t{second} << 32 | first; }

// The rows of one mnemonic whose first operand is of one kind and, for the
// kinds that rows fix, one register, condition or value; "any" for the
// rest. No mnemonic has rows of both sorts for one kind of first operand
// (immediates are fixed only for RST and IM, bit numbers always), so one
// list holds every row that can fit an instruction.
constexpr unsigned any_part = 0x1FFFF;

std::uint32_t list_key(Mnemonic m, OperandKind kind, unsigned part) {
    return (static_cast<std::uint32_t>(m) << 4 | static_cast<std::uint32_t>(kind)) << 17 | part;
}

class RowIndex {
public:
    RowIndex() {
        // Count the rows of each list, give each list its place, then fill
        // the places in table order.
        for_each_row([&](std::uint32_t key, const Shape&, Group, std::uint8_t) { ++bucket(key).count; });
        std::uint16_t first = 0;
        for (Bucket& b : buckets_) {
            b.first = first;
            first = static_cast<std::uint16_t>(first + b.count);
            b.count = 0;
        }
        rows_.resize(first);
        for_each_row([&](std::uint32_t key, const Shape& shape, Group group, std::uint8_t opcode) {
            Bucket& b = bucket(key);
            rows_[b.first + b.count++] = row_of(shape, group, opcode);
        });
    }

    std::span<const Row> rows(Mnemonic m, OperandKind kind, unsigned part) const {
        const std::uint32_t key = list_key(m, kind, part);
        for (std::size_t i = slot_of(key);; i = (i + 1) & mask) {
            const Bucket& b = buckets_[i];
            if (b.count == 0) return {};
            if (b.key == key) return {rows_.data() + b.first, b.count};
        }
    }

private:
    struct Bucket {
        std::uint32_t key = 0;
        std::uint16_t first = 0;
        std::uint16_t count = 0;  // 0 for a free bucket
    };
    // Room for the 350 lists of the table at less than half full.
    static constexpr std::size_t mask = 1023;
    std::array<Bucket, mask + 1> buckets_{};
    std::vector<Row> rows_;

    static std::size_t slot_of(std::uint32_t key) { return (key * 2654435761u) >> 22 & mask; }

    Bucket& bucket(std::uint32_t key) {
        std::size_t i = slot_of(key);
        while (buckets_[i].count != 0 && buckets_[i].key != key) i = (i + 1) & mask;
        buckets_[i].key = key;
        return buckets_[i];
    }

    template <typename Take>
    static void for_each_row(Take take) {
        for (const Group group : all_groups) {
            for (unsigned opcode = 0; opcode < 256; ++opcode) {
                const Shape& shape = shape_of(group, static_cast<std::uint8_t>(opcode));
                if (shape.kind != ShapeKind::instruction) continue;
                const OperandForm& first = shape.operands[0];
                const unsigned part = row_fixes(first) ? fixed_part_of(first.fixed.kind, first.fixed.reg,
                                                                       first.fixed.condition, first.fixed.value)
                                                       : any_part;
                take(list_key(shape.mnemonic, first.fixed.kind, part), shape, group, static_cast<std::uint8_t>(opcode));
            }
        }
    }

    static Row row_of(const Shape& shape, Group group, std::uint8_t opcode) {
        Row row;
        std::array<OperandCode, 2> match{};
        std::array<OperandCode, 2> mask{};
        for (std::size_t i = 0; i < shape.operands.size(); ++i) {
            const OperandForm& form = shape.operands[i];
            const bool fixes = row_fixes(form);
            match[i] = code_of(form.fixed.kind, fixes ? fixed_part_of(form.fixed.kind, form.fixed.reg,
                                                                      form.fixed.condition, form.fixed.value)
                                                      : 0);
            mask[i] = kind_part | (fixes ? fixed_part : free_part);
            row.slots[i] = form.slot;
        }
        row.match = pair_of(match[0], match[1]);
        row.mask = pair_of(mask[0], mask[1]);
        row.prefix = prefix_of(group);
        row.opcode = opcode;
        row.displacement_first = group == Group::ddcb || group == Group::fdcb;
        return row;
    }
};

const RowIndex& row_index() {
    static const RowIndex index;
    return index;
}

std::span<const Row> rows_for(Mnemonic m, const Operand& first) {
    const RowIndex& index = row_index();
    switch (first.kind) {
    case OperandKind::reg8:
    case OperandKind::reg16:
    case OperandKind::reg_indirect:
    case OperandKind::indexed:
    case OperandKind::condition: return index.rows(m, first.kind, fixed_part_of(first.kind, first.reg, first.condition, 0));
    case OperandKind::immediate:
    case OperandKind::bit:
        if (const auto fixed = index.rows(m, first.kind, first.value); !fixed.empty()) return fixed;
        return index.rows(m, first.kind, any_part);
    default: return index.rows(m, first.kind, any_part);
    }
}

// The condition C is written like the register C.
bool is_condition_c(const Operand& o) { return o.kind == OperandKind::reg8 && o.reg == Reg::C; }

int jump_distance(const Instruction& insn, const Operand& o) { return static_cast<std::int16_t>(o.value - insn.address) - 2; }

// Whether an operand that fits by kind can be encoded.
bool in_range(const Instruction& insn, Slot slot, const Operand& o) {
    if (slot == Slot::byte) return o.value <= 0xFF;
    if (slot == Slot::distance) {
        const int e = jump_distance(insn, o);
        return e >= -128 && e <= 127;
    }
    return true;
}

// Why an operand that fits by kind is out of range.
std::string range_error(const Instruction& insn, Slot slot, const Operand& o) {
    if (slot == Slot::byte) return "byte above 255: " + std::to_string(o.value);
    return "relative jump too far: " + std::to_string(jump_distance(insn, o) + 2) + " bytes";
}

Encoded bytes_of(const Row& row, const Instruction& insn) {
    Encoded out;
    for (std::uint8_t i = 0; i < row.prefix.length; ++i) out.bytes[out.length++] = row.prefix.bytes[i];
    if (!row.displacement_first) out.bytes[out.length++] = row.opcode;
    for (std::size_t i = 0; i < row.slots.size(); ++i) {
        const Operand& o = insn.operands[i];
        switch (row.slots[i]) {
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
    if (row.displacement_first) out.bytes[out.length++] = row.opcode;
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
    // first operand, and no row has a condition as its second, so the two
    // lists are searched one after the other.
    const Operand& first = insn.operands[0];
    const OperandCode second = code_of(insn.operands[1]);
    std::array<std::span<const Row>, 2> lists = {rows_for(insn.mnemonic, first), {}};
    std::array<std::uint64_t, 2> codes = {pair_of(code_of(first), second), 0};
    if (is_condition_c(first)) {
        Operand condition;
        condition.kind = OperandKind::condition;
        condition.condition = Condition::C;
        lists[1] = rows_for(insn.mnemonic, condition);
        codes[1] = pair_of(code_of(condition), second);
    }
    // The last row that fitted by kind but not by range, and its first
    // operand out of range: the text of the error is made only at the end.
    const Row* out_of_range_row = nullptr;
    std::size_t out_of_range = 0;
    for (std::size_t l = 0; l < lists.size(); ++l) {
        for (const Row& row : lists[l]) {
            if ((codes[l] & row.mask) != row.match) continue;
            std::size_t i = 0;
            while (i < row.slots.size() && in_range(insn, row.slots[i], insn.operands[i])) ++i;
            if (i == row.slots.size()) return {bytes_of(row, insn), {}};
            out_of_range_row = &row;
            out_of_range = i;
        }
    }
    if (out_of_range_row) {
        return {std::nullopt, {range_error(insn, out_of_range_row->slots[out_of_range], insn.operands[out_of_range])}};
    }
    return {std::nullopt, {std::string(mnemonic_name(insn.mnemonic)) + ": the Z80 has no such form"}};
}

}  // namespace murke
