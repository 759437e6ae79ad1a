// Raw-byte lines and undocumented-instruction comment lines of the prefixes.
#include "z80/raw_lines.hpp"

#include "driver/run_context.hpp"
#include "z80/number_text.hpp"

namespace murke {

std::string raw_byte_list(const DecodeState& d, std::size_t first, std::size_t count) {
    std::string text;
    for (std::size_t i = first; i < first + count; ++i) {
        if (i > first) text += ',';
        text += hex_number(d.byte[i]);
    }
    return text;
}

void raw_two_bytes(RunContext& ctx) { emit(ctx, "DB\t" + raw_byte_list(ctx.decode, 1, 2)); }

void raw_ed_bytes(RunContext& ctx) { emit(ctx, "DB\t0EDH," + hex_number(ctx.decode.byte[2])); }

void raw_four_bytes(RunContext& ctx) {
    // The second line has no leading tab: this is the listing's format, not a slip.
    emit(ctx, "DB\t" + raw_byte_list(ctx.decode, 1, 2) + "\nDB\t" + raw_byte_list(ctx.decode, 3, 2));
}

void undocumented_comment(RunContext& ctx, std::string_view instruction) {
    emit(ctx, "\n\t;*");
    emit(ctx, instruction);
}

}  // namespace murke
