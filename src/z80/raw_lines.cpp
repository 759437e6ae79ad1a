// Raw-byte lines and undocumented-instruction comment lines.
#include "z80/raw_lines.hpp"

#include "z80/number_text.hpp"

namespace murke {

namespace {

std::string raw_byte_list(const DecodeState& d, std::size_t first, std::size_t count) {
    std::string text;
    for (std::size_t i = first; i < first + count; ++i) {
        if (i > first) text += ',';
        text += hex_number(d.byte[i]);
    }
    return text;
}

}  // namespace

void raw_bytes(DecodeContext& ctx, std::size_t first, std::size_t count) {
    emit(ctx, "DB\t" + raw_byte_list(ctx.decode, first, count));
}

void raw_two_bytes(DecodeContext& ctx) { raw_bytes(ctx, 1, 2); }

void raw_four_bytes(DecodeContext& ctx) {
    raw_two_bytes(ctx);
    // The second line has no leading tab: this is the listing's format, not a slip.
    emit(ctx, "\n");
    raw_bytes(ctx, 3, 2);
}

void undocumented_comment(DecodeContext& ctx, std::string_view instruction) {
    emit(ctx, "\n\t;*");
    emit(ctx, instruction);
}

}  // namespace murke
