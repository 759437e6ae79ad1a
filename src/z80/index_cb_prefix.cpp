// DD CB d op and FD CB d op: the CB group's rules on (IX+d) and (IY+d); every
// op that does not name the memory operand stays four raw bytes.
#include "z80/cb_ed_prefixes.hpp"
#include "z80/decode_context.hpp"
#include "z80/index_prefixes.hpp"
#include "z80/instruction_stream.hpp"
#include "z80/raw_lines.hpp"
#include "z80/register_names.hpp"

namespace murke {

Flow decode_index_cb(DecodeContext& ctx, char index_letter) {
    DecodeState& d = ctx.decode;
    if (fetch_word(ctx, 3, Pending::bytes_1_2, Pending::bytes_1_2_3) == Flow::stop) return Flow::stop;
    octal_split(d, d.byte[4]);
    // An op without the memory operand: the undocumented forms that also copy
    // the result into a register, and the register aliases of BIT.
    if (d.oct_lo != 6) {
        raw_four_bytes(ctx);
        return Flow::go_on;
    }
    signed_displacement(d, d.byte[3]);
    if (d.oct_hi != 0) {  // BIT, RES, SET b,(IX+d)
        print_bit_operation(ctx);
    } else if (shift_mnemonics[d.oct_mid].empty()) {  // 36: the undocumented SLL
        print_sll_indexed(ctx, index_letter);
        return Flow::go_on;
    } else {
        emit(ctx, shift_mnemonics[d.oct_mid]);
        emit_char(ctx, '\t');
    }
    print_indexed_operand(ctx, index_letter);
    return Flow::go_on;
}

void print_sll_indexed(DecodeContext& ctx, char index_letter) {
    raw_bytes(ctx, 1, 4);
    undocumented_comment(ctx, "SLL\t" + indexed_operand(ctx.decode, index_letter));
}

}  // namespace murke
