// Label numbers for relocation targets, numbered by first occurrence in the
// relocation list, with indexes over every code offset for the lookups: the
// label at an offset, and the relocated word that starts there.
#include "crl/labels.hpp"

#include <new>

namespace murke {

void reserve_label_table(LabelTable& t) {
    t.label_target.resize(label_slots);
    t.label_number.resize(label_slots);
    t.entry_offset.resize(label_slots);
    t.indexes.allocate();
    if (!t.indexes.allocated()) throw std::bad_alloc();
    t.label_bits.assign(label_bit_words, 0);
}

void build_labels(const FunctionModule& m, LabelTable& t) {
    if (!t.indexes.allocated() || t.label_bits.size() < label_bit_words ||
        t.label_target.size() < label_slots || t.entry_offset.size() < label_slots) {
        reserve_label_table(t);
    }
    clear_labels(t);
    // The arrays are reached through locals: stores into 16-bit entries could
    // otherwise be the table's own counters, and every one would reload them.
    std::uint16_t* const number_at = number_plus_one_at(t);
    std::uint16_t* const entry_at = entry_plus_one_at(t);
    std::uint64_t* const bits = t.label_bits.data();
    std::uint16_t next_number = 0;
    const std::uint16_t count = m.relocation_count;
    for (std::uint16_t i = 0; i < count; ++i) {
        const std::uint16_t offset = m.relocations[i];
        const std::uint16_t target = code_word(m, offset);
        std::uint16_t& slot = number_at[target];
        if (slot == 0) {
            slot = ++next_number;
            bits[target / 64] |= std::uint64_t{1} << (target % 64);
        }
        std::uint16_t& entry = entry_at[offset];
        if (entry == 0) entry = static_cast<std::uint16_t>(i + 1);
        t.entry_offset[i] = offset;
        t.label_target[i] = target;
        t.label_number[i] = static_cast<std::uint16_t>(slot - 1);
    }
    t.label_count = count;
    t.next_label_number = next_number;
}

void clear_labels(LabelTable& t) {
    for (std::uint16_t i = 0; i < t.label_count; ++i) {
        number_plus_one_at(t)[t.label_target[i]] = 0;
        t.label_bits[t.label_target[i] / 64] = 0;
        entry_plus_one_at(t)[t.entry_offset[i]] = 0;
    }
    t.label_count = 0;
    t.next_label_number = 0;
}

}  // namespace murke
