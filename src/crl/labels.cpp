// Label numbers for relocation targets, numbered by first occurrence in the
// relocation list, with an index over every code offset for the lookups.
#include "crl/labels.hpp"

#include "driver/run_context.hpp"
#include "z80/number_text.hpp"

namespace murke {

void build_labels(RunContext& ctx) {
    LabelTable& t = ctx.labels;
    const FunctionModule& m = ctx.module;
    clear_labels(t);
    for (std::uint16_t i = 0; i < m.relocation_count; ++i) {
        const std::size_t offset = m.relocations[i];
        const auto target = static_cast<std::uint16_t>(code_byte(m, offset) | code_byte(m, offset + 1) << 8);
        std::uint16_t& slot = t.number_plus_one_at[target];
        if (slot == 0) slot = static_cast<std::uint16_t>(++t.next_label_number);
        t.label_target[i] = target;
        t.label_number[i] = static_cast<std::uint16_t>(slot - 1);
        t.label_count = static_cast<std::uint16_t>(i + 1);
    }
}

void clear_labels(LabelTable& t) {
    for (std::uint16_t i = 0; i < t.label_count; ++i) t.number_plus_one_at[t.label_target[i]] = 0;
    t.label_count = 0;
    t.next_label_number = 0;
}

std::optional<std::uint16_t> label_number_at(const LabelTable& t, std::uint16_t offset) {
    const std::uint16_t slot = t.number_plus_one_at[offset];
    if (slot == 0) return std::nullopt;
    return static_cast<std::uint16_t>(slot - 1);
}

bool label_at(const LabelTable& t, std::uint16_t offset) { return t.number_plus_one_at[offset] != 0; }

OperandCheck label_in_operand(RunContext& ctx, int n) {
    const DecodeState& d = ctx.decode;
    for (int k = 0; k < n; ++k) {
        if (label_at(ctx.labels, static_cast<std::uint16_t>(d.pc + k))) {
            emit(ctx, "DB\t" + hex_number(d.byte[1]));
            return OperandCheck::label_inside;
        }
    }
    return OperandCheck::clear;
}

}  // namespace murke
