// The decoder's walk over the opcode table: byte 1, a prefix and its bytes,
// the operand bytes each form takes, the label guard, the symbols of
// relocated words and the run-time routines behind calls and jumps.
#include "z80/decode_instruction.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "z80/opcode_rows.hpp"
#include "z80/opcode_table.hpp"
#include "z80/runtime_routines.hpp"

namespace murke {

namespace {

constexpr std::array<std::string_view, 7> argument_routines = {"ma1toh", "ma2toh", "ma3toh", "ma4toh",
                                                               "ma5toh", "ma6toh", "ma7toh"};

// Only the reads here move pc or test the end of the code. Where at least
// four loaded bytes of code remain (`roomy`), every instruction fits and no
// read needs its test. The bytes of the instruction are kept here until its
// shape is known, in one word, byte k in bits 8k to 8k+7: a register rather
// than four single bytes in memory, which a wider read of all four would
// have to wait for.
template <bool roomy>
struct Reader {
    const DecodeInput& input;
    Instruction& insn;
    std::uint16_t pc;
    std::uint32_t bytes = 0;
    std::uint8_t byte_count = 0;
    bool cut_off = false;  // the end of the code came first

    std::uint8_t byte(std::size_t k) const { return static_cast<std::uint8_t>(bytes >> (8 * k)); }

    bool at_end() const { return !roomy && pc == input.module.code_length; }
    std::uint8_t next_byte() { return roomy ? input.module.code_buffer[pc++] : code_byte(input.module, pc++); }

    // Takes the next byte as a byte of the instruction; false at the end,
    // which cuts the instruction off.
    bool fetch(std::uint8_t& b) {
        if (at_end()) {
            cut_off = true;
            return false;
        }
        b = next_byte();
        bytes |= std::uint32_t{b} << (8 * byte_count++);
        return true;
    }

    // Takes the next byte of a run-time routine's inline data, which may lie
    // beyond the four bytes.
    bool fetch_inline(std::uint8_t& b) {
        if (pc == input.module.code_length) {
            cut_off = true;
            return false;
        }
        b = code_byte(input.module, pc++);
        ++insn.inline_count;
        return true;
    }

    // Whether a label falls on one of the `count` (1 to 3) bytes from pc on.
    bool label_within(int count) const {
        if (roomy) {
            // All of them lie inside the code: one test of the label bitmap.
            return murke::label_within(input.labels, pc, static_cast<unsigned>(count));
        }
        for (int k = 0; k < count; ++k) {
            if (label_at(input.labels, static_cast<std::uint16_t>(pc + k))) return true;
        }
        return false;
    }
};

}  // namespace

constexpr std::array<Instruction, shape_count> fixed_instructions =
    opcode_rows::per_shape<Instruction>([](const Shape& shape) { return fixed_instruction_of(shape); });

namespace {

// The relocation entry of the word at `offset`: the next one of the list,
// which is matched in order, or under -E the one found by its offset.
std::optional<std::uint16_t> relocation_of_word(const DecodeInput& input, std::uint16_t offset,
                                                std::uint16_t relocation) {
    if (input.options.complete) return relocation_entry_at(input.labels, offset);
    if (input.module.relocations[relocation] == offset) return relocation;
    return std::nullopt;
}

// Names the word `operand` of relocation entry `entry`, if any; an entry
// matched in the list's order moves `relocation` on.
void take_relocation(const DecodeInput& input, std::optional<std::uint16_t> entry, std::uint16_t& relocation,
                     Operand& operand) {
    if (!entry) return;
    name_relocated_word(input, *entry, operand);
    if (!input.options.complete) ++relocation;
}

// The relocated word at `position` of the instruction.
void match_symbol(const DecodeInput& input, const Instruction& insn, int position, std::uint16_t& relocation,
                  Operand& operand) {
    const auto offset = static_cast<std::uint16_t>(insn.address + position);
    take_relocation(input, relocation_of_word(input, offset, relocation), relocation, operand);
}

bool is_branch(Mnemonic m) { return m == Mnemonic::JP || m == Mnemonic::CALL; }

// The run-time routine that a call or jump to `target` enters, if any.
std::optional<RuntimeRoutine> routine_at(const DecodeInput& input, std::uint16_t target) {
    return find_runtime_routine(static_cast<std::uint16_t>(target - input.options.origin));
}

// A call or jump into the run-time package; some routines take inline data.
template <bool roomy>
void match_runtime_routine(Reader<roomy>& reader, Operand& target) {
    const auto routine = routine_at(reader.input, target.value);
    if (!routine) return;
    Instruction& insn = reader.insn;
    target.referent = Referent::runtime;
    target.symbol = routine->form == RuntimeForm::ArgumentDigit ? argument_routines[routine->digit - '1'] : routine->name;
    std::uint8_t low = 0;
    std::uint8_t high = 0;
    switch (routine->form) {
    case RuntimeForm::InlineWord:
        insn.inline_kind = InlineData::word;
        if (!reader.fetch_inline(low)) return;
        insn.inline_value = low;
        if (!reader.fetch_inline(high)) return;
        insn.inline_value = little_endian_word(low, high);
        break;
    case RuntimeForm::InlineByte:
        insn.inline_kind = InlineData::byte;
        if (reader.fetch_inline(low)) insn.inline_value = low;
        break;
    default: break;
    }
}

// Fills the variable part of `operand`, whose form takes `slot`, from the
// bytes behind the opcode; false where the code ends first or a relative
// distance cannot be shown.
template <bool roomy>
bool read_variable(Reader<roomy>& reader, const Shape& shape, Slot slot, int word_position, std::uint16_t& relocation,
                   Operand& operand) {
    Instruction& insn = reader.insn;
    std::uint8_t low = 0;
    std::uint8_t high = 0;
    switch (slot) {
    case Slot::fixed: break;
    case Slot::byte:
        if (!reader.fetch(low)) return false;
        operand.value = low;
        break;
    case Slot::word:
        if (!reader.fetch(low) || !reader.fetch(high)) return false;
        operand.value = little_endian_word(low, high);
        match_symbol(reader.input, insn, word_position, relocation, operand);
        if (is_branch(shape.mnemonic) && operand.referent == Referent::number) match_runtime_routine(reader, operand);
        break;
    case Slot::displacement:
        // DD CB d op has read d before the opcode.
        if (reader.byte_count < 3 && !reader.fetch(low)) return false;
        operand.displacement = static_cast<std::int8_t>(reader.byte(2));
        break;
    case Slot::distance: {
        if (!reader.fetch(low)) return false;
        const auto target = relative_target(insn.address, low);
        if (!target) {
            insn.status = DecodeStatus::raw;
            return false;
        }
        operand.value = *target;
        break;
    }
    }
    return true;
}

// Fills the operands of `shape` that the bytes behind the opcode give; an
// operand the end of the code cuts off and those behind it stay as the
// opcode fixes them, or none.
template <bool roomy>
void read_operands(Reader<roomy>& reader, const Shape& shape, int word_position, std::uint16_t& relocation) {
    std::array<Operand, 2>& operands = reader.insn.operands;
    for (std::size_t i = 0; i < operands.size(); ++i) {
        const Slot slot = shape.operands[i].slot;
        if (slot == Slot::fixed) continue;
        if (!read_variable(reader, shape, slot, word_position, relocation, operands[i])) {
            if (reader.cut_off && i == 0) operands[1] = Operand{};
            return;
        }
    }
}

Group group_of_prefix(std::uint8_t b) {
    switch (b) {
    case 0xCB: return Group::cb;
    case 0xED: return Group::ed;
    case 0xDD: return Group::dd;
    default: return Group::fd;
    }
}

// Reads the opcode behind a prefix (and the displacement of DD CB d op);
// the shape of its group, or nothing when the code ends first.
template <bool roomy>
const Shape* read_prefixed(Reader<roomy>& reader, std::uint8_t prefix) {
    std::uint8_t b = 0;
    if (!reader.fetch(b)) return nullptr;
    Group group = group_of_prefix(prefix);
    if ((group == Group::dd || group == Group::fd) && b == 0xCB) {
        std::uint8_t d = 0;
        if (!reader.fetch(d) || !reader.fetch(b)) return nullptr;
        group = group == Group::dd ? Group::ddcb : Group::fdcb;
    }
    return &shape_of(group, b);
}

// Reads the instruction; its shape, or nothing when it stays bytes.
template <bool roomy>
const Shape* read_shape(Reader<roomy>& reader) {
    std::uint8_t b1 = 0;
    if (!reader.fetch(b1)) return nullptr;
    if (reader.input.options.only_8080 && z80_only(b1)) return nullptr;
    const Shape* shape = &shape_of(Group::main, b1);
    if (shape->kind == ShapeKind::prefix) {
        // A label within the bytes a prefixed instruction may take leaves the prefix a byte.
        if (reader.label_within(b1 == 0xCB ? 1 : 3)) return nullptr;
        shape = read_prefixed(reader, b1);
    } else if (shape->operand_bytes > 0 && reader.label_within(shape->operand_bytes)) {
        return nullptr;
    }
    return shape && shape->kind == ShapeKind::instruction ? shape : nullptr;
}

template <bool roomy>
const Shape* decode_at(Reader<roomy>& reader, std::uint16_t& relocation) {
    Instruction& insn = reader.insn;
    const std::uint16_t address = reader.pc;
    const Shape* shape = read_shape(reader);
    if (shape) {
        insn = fixed_instructions[shape_index(*shape)];
        insn.address = address;
        if (shape->operand_bytes > 0) read_operands(reader, *shape, reader.byte_count == 1 ? 1 : 2, relocation);
    } else {
        insn = Instruction{};
        insn.address = address;
        insn.status = DecodeStatus::raw;
    }
    if (reader.cut_off) insn.status = DecodeStatus::cut_off;
    for (std::size_t k = 0; k < insn.bytes.size(); ++k) insn.bytes[k] = reader.byte(k);
    insn.byte_count = reader.byte_count;
    insn.length = static_cast<std::uint8_t>(reader.pc - address);
    return insn.status == DecodeStatus::decoded ? shape : nullptr;
}

// The last instructions of the code, kept apart from the frame of the others.
[[gnu::noinline]] const Shape* decode_near_end(const DecodeInput& input, std::uint16_t pc, std::uint16_t& relocation,
                                               Instruction& insn) {
    Reader<false> reader{input, insn, pc};
    return decode_at(reader, relocation);
}

}  // namespace

void name_relocated_word(const DecodeInput& input, std::uint16_t entry, Operand& operand) {
    const FunctionModule& module = input.module;
    const std::uint16_t nn = operand.value;
    if (is_external_entry(module, nn)) {
        operand.referent = Referent::external;
        operand.number = static_cast<std::uint16_t>(nn / 3);
        operand.symbol = module.externals[nn / 3u - 1];
    } else {
        operand.referent = Referent::label;
        operand.number = input.labels.label_number[entry];
    }
}

const Shape* decode_word_instruction(const DecodeInput& input, std::uint16_t pc, std::uint16_t& relocation,
                                     Instruction& insn) {
    const FunctionModule& module = input.module;
    if (pc + 3u > std::min<std::size_t>(module.code_length, module.loaded)) return nullptr;
    const std::uint8_t b1 = module.code_buffer[pc];
    const Shape& shape = shape_of(Group::main, b1);
    const auto offset = static_cast<std::uint16_t>(pc + 1);
    if (label_within(input.labels, offset, 2)) return nullptr;
    const std::optional<std::uint16_t> entry = relocation_of_word(input, offset, relocation);
    const std::uint8_t low = module.code_buffer[offset];
    const std::uint8_t high = module.code_buffer[offset + 1u];
    const std::uint16_t value = little_endian_word(low, high);
    if (!entry && is_branch(shape.mnemonic) && routine_at(input, value)) return nullptr;
    insn = fixed_instructions[shape_index(shape)];
    Operand& word = insn.operands[shape.operands[0].slot == Slot::word ? 0 : 1];
    word.value = value;
    take_relocation(input, entry, relocation, word);
    insn.address = pc;
    insn.bytes = {b1, low, high};
    insn.byte_count = 3;
    insn.length = 3;
    return &shape;
}

const Shape* decode_any_instruction(const DecodeInput& input, std::uint16_t pc, std::uint16_t& relocation,
                                    Instruction& insn) {
    if (pc + 4u <= std::min<std::size_t>(input.module.code_length, input.module.loaded)) {
        Reader<true> reader{input, insn, pc};
        return decode_at(reader, relocation);
    }
    return decode_near_end(input, pc, relocation, insn);
}

Instruction decode_instruction(const DecodeInput& input, std::uint16_t pc, std::uint16_t& relocation) {
    Instruction insn;
    (void)decode_instruction(input, pc, relocation, insn);
    return insn;
}

}  // namespace murke
