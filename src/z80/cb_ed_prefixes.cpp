/*
 * Shows a CB or ED instruction as a DB line of its prefix and second byte, without a mnemonic; if
 * the second byte cannot be fetched, the stop is passed up and no line is emitted here.
 */
#include "z80/cb_ed_prefixes.hpp"

#include "driver/run_context.hpp"
#include "z80/instruction_stream.hpp"
#include "z80/number_text.hpp"

namespace murke {

Flow decode_cb(RunContext& ctx) {
    if (fetch_byte(ctx, 2, Pending::cb_prefix) == Flow::stop) return Flow::stop;
    raw_two_bytes(ctx);
    return Flow::go_on;
}

Flow decode_ed(RunContext& ctx) {
    if (fetch_byte(ctx, 2, Pending::ed_prefix) == Flow::stop) return Flow::stop;
    raw_ed_bytes(ctx);
    return Flow::go_on;
}

void raw_two_bytes(RunContext& ctx) {
    emit(ctx, "DB\t" + hex_number(ctx.decode.byte[1]) + "," + hex_number(ctx.decode.byte[2]));
}

void raw_ed_bytes(RunContext& ctx) { emit(ctx, "DB\t0EDH," + hex_number(ctx.decode.byte[2])); }

}  // namespace murke
