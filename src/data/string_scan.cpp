// The string scan: string material up to a label, a foreign byte or a run of
// nine zeros, with a five-byte window of letters (or kana) as proof of text.
// Offsets from code_length on belong to no class: the relocation data behind
// the code is never taken for text.
#include "data/string_scan.hpp"

#include <cstdint>

#include "crl/labels.hpp"
#include "data/character_classes.hpp"
#include "z80/decode_context.hpp"

namespace murke {

namespace {

constexpr std::size_t shortest_string = 9;
constexpr std::size_t text_window = 5;
constexpr std::size_t zero_run = 9;

std::optional<std::uint8_t> byte_in_code(const DecodeContext& ctx, std::size_t offset) {
    if (offset >= ctx.module.code_length) return std::nullopt;
    return code_byte(ctx.module, offset);
}

template <typename Test>
bool all_in_code(const DecodeContext& ctx, std::size_t first, std::size_t count, Test test) {
    for (std::size_t offset = first; offset < first + count; ++offset) {
        const auto b = byte_in_code(ctx, offset);
        if (!b || !test(*b)) return false;
    }
    return true;
}

bool accepts(const DecodeContext& ctx, std::size_t offset) {
    const auto b = byte_in_code(ctx, offset);
    return b && is_string_material(*b, ctx.options.katakana_strings) &&
           !label_at(ctx.labels, static_cast<std::uint16_t>(offset));
}

bool window_is_text(const DecodeContext& ctx, std::size_t first) {
    if (ctx.options.katakana_strings && all_in_code(ctx, first, text_window, is_kana_or_space)) return true;
    return all_in_code(ctx, first, text_window, is_letter);
}

bool is_zero(std::uint8_t b) { return b == 0; }

}  // namespace

std::optional<std::size_t> string_length(const DecodeContext& ctx, std::size_t first) {
    std::size_t accepted = 0;
    bool text_ok = false;
    while (accepts(ctx, first + 1 + accepted)) {
        ++accepted;
        const std::size_t last = first + accepted;
        if (!text_ok) text_ok = window_is_text(ctx, last + 1);
        if (all_in_code(ctx, last, zero_run, is_zero)) break;
    }
    // Nothing from code_length on is accepted, so the last accepted byte
    // always lies inside the code.
    if (accepted < shortest_string || !text_ok) return std::nullopt;
    return accepted;
}

}  // namespace murke
