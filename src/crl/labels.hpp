// Numbered labels for the targets of a function's relocated words.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "crl/function_module.hpp"

namespace murke {

inline constexpr std::size_t label_index_size = 0x10000;

// Zeroed arrays of `label_index_size` words each, in one block from calloc,
// whose pages the system supplies only when they are first touched: a run
// touches few of the 65536 offsets, and zeroing all of them up front would
// fault in 128 KiB each. One block rather than one an index, as every block
// this large costs the system a mapping of its own, made and removed.
template <std::size_t count>
struct ZeroedIndexes {
    struct Free {
        void operator()(std::uint16_t* p) const { std::free(p); }
    };
    std::unique_ptr<std::uint16_t[], Free> words;

    bool allocated() const { return words != nullptr; }
    void allocate() { words.reset(static_cast<std::uint16_t*>(std::calloc(count * label_index_size, 2))); }
    // Index k (below `count`).
    std::uint16_t* index(std::size_t k) { return words.get() + k * label_index_size; }
    const std::uint16_t* index(std::size_t k) const { return words.get() + k * label_index_size; }
};

// One bit per code offset: whether a label lies there. Asked at every
// instruction start and operand byte, it keeps those reads within 8 KiB.
inline constexpr std::size_t label_bit_words = label_index_size / 64;

struct LabelTable {
    std::vector<std::uint16_t> label_target;  // per relocation entry
    std::vector<std::uint16_t> label_number;  // per relocation entry
    std::vector<std::uint16_t> entry_offset;  // per relocation entry: where its word lies
    std::uint16_t label_count = 0;
    std::uint16_t next_label_number = 0;
    // Index 0, number_plus_one: for every code offset, 1 + the number of the
    // first entry targeting it, or 0: answers the first-match lookups without
    // scanning the entries. Index 1, entry_plus_one: for every code offset,
    // 1 + the number of the first entry whose word starts there, or 0: finds
    // a relocated word by its offset.
    ZeroedIndexes<2> indexes;
    std::vector<std::uint64_t> label_bits;  // label_bit_words words
};

inline std::uint16_t* number_plus_one_at(LabelTable& labels) { return labels.indexes.index(0); }
inline const std::uint16_t* number_plus_one_at(const LabelTable& labels) { return labels.indexes.index(0); }
inline std::uint16_t* entry_plus_one_at(LabelTable& labels) { return labels.indexes.index(1); }
inline const std::uint16_t* entry_plus_one_at(const LabelTable& labels) { return labels.indexes.index(1); }

// Gives `labels` room for max_labels entries and the index over every code
// offset; throws std::bad_alloc when memory is short.
void reserve_label_table(LabelTable& labels);

// Numbers the targets of the module's relocation entries; a table without
// its room gets it first.
void build_labels(const FunctionModule& module, LabelTable& labels);
// Forgets the current function's labels.
void clear_labels(LabelTable& labels);

// Asked for every instruction and every operand byte; inline for that.
inline std::optional<std::uint16_t> label_number_at(const LabelTable& labels, std::uint16_t offset) {
    const std::uint16_t slot = number_plus_one_at(labels)[offset];
    if (slot == 0) return std::nullopt;
    return static_cast<std::uint16_t>(slot - 1);
}

inline std::optional<std::uint16_t> relocation_entry_at(const LabelTable& labels, std::uint16_t offset) {
    const std::uint16_t slot = entry_plus_one_at(labels)[offset];
    if (slot == 0) return std::nullopt;
    return static_cast<std::uint16_t>(slot - 1);
}

inline bool label_at(const LabelTable& labels, std::uint16_t offset) {
    return (labels.label_bits[offset / 64] >> (offset % 64) & 1) != 0;
}
// Whether a label lies on one of the `count` (1 to 3) offsets from `offset`
// on, all of them below 65536: one or two words of the bitmap.
inline bool label_within(const LabelTable& labels, std::uint16_t offset, unsigned count) {
    const std::size_t word = offset / 64;
    const unsigned bit = offset % 64;
    std::uint64_t bits = labels.label_bits[word] >> bit;
    if (bit + count > 64) bits |= labels.label_bits[word + 1] << (64 - bit);
    return (bits & ((std::uint64_t{1} << count) - 1)) != 0;
}

}  // namespace murke
