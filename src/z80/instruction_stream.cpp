#include "z80/instruction_stream.hpp"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "z80/number_text.hpp"

namespace murke {

namespace {

bool names_its_word(const Instruction& insn) {
    for (const Operand& o : insn.operands) {
        if (o.referent == Referent::label || o.referent == Referent::external) return true;
    }
    return false;
}

// "Z0000\tEQU\t" and the label's place as `base`, a sign and a distance.
std::string label_equ(std::uint16_t number, std::string_view base, int distance) {
    std::string line = label_reference(number) + "\tEQU\t" + std::string(base);
    if (distance != 0) line += (distance < 0 ? "-" : "+") + std::to_string(std::abs(distance));
    return line + "\n";
}

}  // namespace

InstructionStream::InstructionStream(const DecodeInput& input, LineBuffer& sink, std::uint16_t start)
    : input_(input), sink_(sink), pc_(start) {
    if (complete()) defined_.assign(input.labels.next_label_number, false);
}

CodeRange InstructionStream::take(std::size_t count) {
    const CodeRange range{pc_, pc_ + count};
    pc_ = static_cast<std::uint16_t>(pc_ + count);
    return range;
}

void InstructionStream::end_function() {
    if (complete()) define_missing_labels();
    sink_.emit("\tENDFUNC\n");
}

std::optional<std::uint16_t> InstructionStream::crossed_word(const Instruction& insn) const {
    // A word operand is always the last two bytes of the instruction itself.
    const std::size_t own = names_its_word(insn) ? pc_ + insn.byte_count - 2u : 0x10000;
    for (std::size_t offset = pc_; offset < pc_ + insn.length; ++offset) {
        if (offset != own && relocated_word_at(offset)) return static_cast<std::uint16_t>(offset);
    }
    return std::nullopt;
}

void InstructionStream::show_relocated_word(std::uint16_t entry) {
    Operand word{.kind = OperandKind::immediate, .word = true, .value = code_word(input_.module, pc_)};
    name_relocated_word(input_, entry, word);
    sink_.emit("\tDW\t");
    sink_.emit(word.referent == Referent::external ? std::string(word.symbol) : label_reference(word.number));
    sink_.emit_char('\n');
    take(2);
}

void InstructionStream::define_jump_table_labels() {
    const FunctionModule& m = input_.module;
    if (m.externals.empty()) return;
    for (std::uint16_t i = 0; i < input_.labels.label_count; ++i) {
        const std::uint16_t target = input_.labels.label_target[i];
        const std::uint16_t number = input_.labels.label_number[i];
        // A word of a needed function's entry shows the function's name.
        if (target >= m.jump_table_end || defined_[number] || is_external_entry(m, target)) continue;
        // Entry k of the table (from 1) starts at 3k; the table's own JP lies before the first.
        const std::size_t k = std::min<std::size_t>(std::max<std::size_t>(target / 3u, 1), m.externals.size());
        sink_.emit(label_equ(number, m.externals[k - 1], static_cast<int>(target) - static_cast<int>(3 * k)));
        defined_[number] = true;
    }
}

// The labels inside lines, or at and behind the end of the code, counted
// from the end, where "$" is the code's length.
void InstructionStream::define_missing_labels() {
    const std::uint16_t end = input_.module.code_length;
    for (std::uint16_t i = 0; i < input_.labels.label_count; ++i) {
        const std::uint16_t target = input_.labels.label_target[i];
        const std::uint16_t number = input_.labels.label_number[i];
        if (defined_[number] || is_external_entry(input_.module, target)) continue;
        sink_.emit(label_equ(number, "$", static_cast<int>(target) - static_cast<int>(end)));
        defined_[number] = true;
    }
}

}  // namespace murke
