// Numbered labels for the targets of a function's relocated words.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace murke {

struct RunContext;

inline constexpr std::size_t label_index_size = 0x10000;

struct LabelTable {
    std::vector<std::uint16_t> label_target;  // per relocation entry
    std::vector<std::uint16_t> label_number;  // per relocation entry
    std::uint16_t label_count = 0;
    std::uint16_t next_label_number = 0;
    // For every code offset, 1 + the number of the first entry targeting it,
    // or 0: answers the first-match lookups without scanning the entries.
    std::vector<std::uint16_t> number_plus_one_at;
};

void build_labels(RunContext& ctx);
// Forgets the current function's labels.
void clear_labels(LabelTable& labels);

std::optional<std::uint16_t> label_number_at(const LabelTable& labels, std::uint16_t offset);
bool label_at(const LabelTable& labels, std::uint16_t offset);

enum class OperandCheck { clear, label_inside };
// Whether a label falls on one of the `n` bytes from pc on; if so prints
// "DB\t" and byte 1 as the whole instruction.
OperandCheck label_in_operand(RunContext& ctx, int n);

}  // namespace murke
