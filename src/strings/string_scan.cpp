// The string scan: string material up to a label, a foreign byte, a run of
// nine zeros or (under -E) a relocated word, with a five-byte window of
// letters (or kana) as proof of text.
// Offsets from code_length on belong to no class: the relocation data behind
// the code is never taken for text.
#include "strings/string_scan.hpp"

#include <cstdint>

#include "strings/character_classes.hpp"

namespace murke {

namespace {

constexpr std::size_t shortest_string = 9;
constexpr std::size_t text_window = 5;
constexpr std::size_t zero_run = 9;

template <typename Test>
bool all_in_code(const InstructionStream& stream, std::size_t first, std::size_t count, Test test) {
    for (std::size_t offset = first; offset < first + count; ++offset) {
        const auto b = stream.byte_in_code(offset);
        if (!b || !test(*b)) return false;
    }
    return true;
}

bool accepts(const InstructionStream& stream, const StringOptions& options, std::size_t offset) {
    const auto b = stream.byte_in_code(offset);
    return b && is_string_material(*b, options.katakana_strings) && !stream.label_at(offset) &&
           !stream.relocated_word_at(offset);
}

bool window_is_text(const InstructionStream& stream, const StringOptions& options, std::size_t first) {
    if (options.katakana_strings && all_in_code(stream, first, text_window, is_kana_or_space)) return true;
    return all_in_code(stream, first, text_window, is_letter);
}

bool is_zero(std::uint8_t b) { return b == 0; }

}  // namespace

std::optional<std::size_t> string_length(const InstructionStream& stream, const StringOptions& options,
                                         std::size_t first) {
    std::size_t accepted = 0;
    bool text_ok = false;
    while (accepts(stream, options, first + 1 + accepted)) {
        ++accepted;
        const std::size_t last = first + accepted;
        if (!text_ok) text_ok = window_is_text(stream, options, last + 1);
        if (all_in_code(stream, last, zero_run, is_zero)) break;
    }
    // Nothing from code_length on is accepted, so the last accepted byte
    // always lies inside the code.
    if (accepted < shortest_string || !text_ok) return std::nullopt;
    return accepted;
}

}  // namespace murke
