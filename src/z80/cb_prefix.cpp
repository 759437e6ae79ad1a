// The CB group: rotates, shifts and bit operations on the eight register
// operands, as rules over the shift and bit names.
#include "z80/cb_ed_prefixes.hpp"
#include "z80/decode_context.hpp"
#include "z80/instruction_stream.hpp"
#include "z80/raw_lines.hpp"
#include "z80/register_names.hpp"

namespace murke {

Flow decode_cb(DecodeContext& ctx) {
    DecodeState& d = ctx.decode;
    if (fetch_byte(ctx, 2, Pending::cb_prefix) == Flow::stop) return Flow::stop;
    octal_split(d, d.byte[2]);
    if (d.oct_hi != 0) {  // 40-FF: BIT, RES, SET b,r
        print_bit_operation(ctx);
    } else if (shift_mnemonics[d.oct_mid].empty()) {
        // 30-37, the undocumented shift that sets bit 0: raw bytes, no comment.
        raw_two_bytes(ctx);
        return Flow::go_on;
    } else {  // 00-3F: the shift of row oct_mid
        emit(ctx, shift_mnemonics[d.oct_mid]);
        emit_char(ctx, '\t');
    }
    reg8_name(ctx, d.oct_lo);
    return Flow::go_on;
}

void print_bit_operation(DecodeContext& ctx) {
    const DecodeState& d = ctx.decode;
    emit(ctx, bit_mnemonics[d.oct_hi - 1u]);
    emit_char(ctx, '\t');
    emit_char(ctx, static_cast<char>('0' + d.oct_mid));
    emit_char(ctx, ',');
}

}  // namespace murke
