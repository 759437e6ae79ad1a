// Printing of jump and call targets, immediates and memory addresses. The
// relocation list is consumed strictly in order: only the entry at
// reloc_cursor is ever compared.
#include "z80/address_operands.hpp"

#include "crl/little_endian.hpp"
#include "z80/decode_context.hpp"
#include "z80/instruction_stream.hpp"
#include "z80/number_text.hpp"
#include "z80/runtime_routines.hpp"

namespace murke {

namespace {

// Position counts from the opcode at insn_start, so byte[k] sits at position k - 1. The test
// leaves the cursor alone; callers advance it once they have used the entry.
bool relocated_at(const DecodeContext& ctx, int position) {
    const DecodeState& d = ctx.decode;
    return ctx.module.relocations[d.reloc_cursor] == static_cast<std::uint32_t>(d.insn_start + position);
}

std::uint16_t unprefixed_operand(const DecodeState& d) { return little_endian_word(d.byte[2], d.byte[3]); }

// The run-time routine forms; the inline operands of the call are read here
// and shown on lines of their own.
Flow print_runtime_routine(DecodeContext& ctx, std::uint16_t nn, const RuntimeRoutine& routine) {
    DecodeState& d = ctx.decode;
    // Built before any inline fetch, because fetching the inline data reuses byte[2] and byte[3],
    // which held the call's own operand.
    const std::string target = hex_number(nn) + "\t;";
    switch (routine.form) {
    case RuntimeForm::Plain: emit(ctx, target + std::string(routine.name)); break;
    case RuntimeForm::InlineWord:
        emit(ctx, target + "L" + std::string(routine.name) + "\n");
        // The inline word follows the call in the code stream, so it must be consumed here or it
        // would be decoded as instructions. On a stop the call line has already been emitted.
        if (fetch_word(ctx, 2, Pending::none, Pending::inline_first) == Flow::stop) return Flow::stop;
        emit(ctx, "\tDW\t" + std::to_string(unprefixed_operand(d)));
        break;
    case RuntimeForm::InlineByte:
        emit(ctx, target + "S" + std::string(routine.name) + "\n");
        if (fetch_byte(ctx, 2, Pending::none) == Flow::stop) return Flow::stop;
        emit(ctx, "\tDB\t" + std::to_string(d.byte[2]));
        break;
    // A digit of '3' gives "ma3toh".
    case RuntimeForm::ArgumentDigit: emit(ctx, target + "ma" + routine.digit + "toh"); break;
    }
    return Flow::go_on;
}

}  // namespace

std::optional<std::size_t> match_external(DecodeContext& ctx, int position, std::uint16_t nn) {
    if (!relocated_at(ctx, position)) return std::nullopt;
    const std::size_t count = external_count(ctx.module);
    // External k is addressed as 3k: with two externals, 6 gives k = 2, while 0, 7 and 9 are
    // refused and leave the cursor where it was.
    if (nn % 3 != 0 || nn == 0 || nn / 3 > count) return std::nullopt;
    ++ctx.decode.reloc_cursor;
    return std::size_t{nn / 3u};
}

std::optional<std::string> symbolic_operand(DecodeContext& ctx, int position, std::uint16_t nn) {
    if (const auto k = match_external(ctx, position, nn)) return ctx.module.externals[*k - 1];
    // A refused external has not moved the cursor, so this tests the same entry again; a relocated
    // word that names no external is a label.
    if (!relocated_at(ctx, position)) return std::nullopt;
    DecodeState& d = ctx.decode;
    // Label numbers run parallel to the relocation entries, so this one is read before the cursor
    // moves on.
    const std::uint16_t number = ctx.labels.label_number[d.reloc_cursor];
    ++d.reloc_cursor;
    return label_reference(number);
}

Flow print_branch_target(DecodeContext& ctx) {
    DecodeState& d = ctx.decode;
    if (d.relative_branch) {
        emit(ctx, relative_distance(d.disp_sign, static_cast<unsigned>(d.disp_magnitude)));
        return Flow::go_on;
    }
    const std::uint16_t nn = unprefixed_operand(d);
    if (const auto symbol = symbolic_operand(ctx, 1, nn)) {
        emit(ctx, *symbol);
        return Flow::go_on;
    }
    // Only an unrelocated target gets this far. The subtraction wraps at 16 bits: with origin
    // 100H, 105H gives 5 and 50H gives FF50H.
    const auto offset = static_cast<std::uint16_t>(nn - ctx.options.origin);
    if (const auto routine = find_runtime_routine(offset)) return print_runtime_routine(ctx, nn, *routine);
    print_hex_word(ctx);
    return Flow::go_on;
}

void print_immediate_word(DecodeContext& ctx) {
    const DecodeState& d = ctx.decode;
    const auto symbol = symbolic_operand(ctx, 1, unprefixed_operand(d));
    // The word is stored low byte first but hex_word is given the high byte first: 34H 12H prints
    // as 1234H.
    emit(ctx, symbol ? *symbol : hex_word(d.byte[3], d.byte[2]));
}

void print_memory_address(DecodeContext& ctx) {
    const DecodeState& d = ctx.decode;
    const auto symbol = symbolic_operand(ctx, 1, unprefixed_operand(d));
    emit(ctx, "(" + (symbol ? *symbol : hex_word(d.byte[3], d.byte[2])) + ")");
}

// The ED prefix pushes the operand one byte along, to byte[3] and byte[4], hence position 2; both
// must have been fetched before the call.
void print_memory_address_ed(DecodeContext& ctx) {
    const DecodeState& d = ctx.decode;
    const auto symbol = symbolic_operand(ctx, 2, little_endian_word(d.byte[3], d.byte[4]));
    emit(ctx, "(" + (symbol ? *symbol : hex_word(d.byte[4], d.byte[3])) + ")");
}

void print_hex_word(DecodeContext& ctx) { emit(ctx, hex_word(ctx.decode.byte[3], ctx.decode.byte[2])); }

}  // namespace murke
