#include "z80/instruction_stream.hpp"

#include <array>
#include <string_view>

#include "data/strings.hpp"
#include "driver/console_control.hpp"
#include "driver/run_context.hpp"
#include "driver/run_loop.hpp"
#include "z80/number_text.hpp"
#include "z80/register_names.hpp"
#include "z80/unprefixed.hpp"

namespace murke {

namespace {

// What a cut-off instruction shows, by pending code: the text in front and
// the run of instruction bytes (first position, count).
struct PendingBytes {
    std::string_view lead;
    std::size_t first;
    std::size_t count;
};

constexpr std::array<PendingBytes, 9> pending_bytes = {{
    {"", 0, 0},          // none
    {"DB\t", 1, 1},      // byte1
    {"DB\t", 1, 2},      // bytes_1_2
    {"DB\t", 1, 1},      // cb_prefix
    {"DB\t", 1, 1},      // ed_prefix
    {"DB\t", 1, 2},      // ed_byte_2
    {"DB\t", 1, 3},      // ed_bytes_2_3
    {"DB\t", 1, 3},      // bytes_1_2_3
    {"\tDB\t", 2, 1},    // inline_first: the call line is complete already
}};

std::uint16_t code_length(const RunContext& ctx) { return ctx.module.code_length; }

}  // namespace

void decode_function(RunContext& ctx) {
    DecodeState& d = ctx.decode;
    build_labels(ctx);
    d.pc = ctx.module.jump_table_end;
    d.reloc_cursor = 0;
    // Code that ends inside its own jump table has no instruction to show.
    if (code_length(ctx) < d.pc) {
        (void)end_function(ctx, Pending::none);
        return;
    }
    for (;;) {
        check_console(ctx);
        d.relative_branch = false;
        if (fetch_opcode(ctx) == Flow::stop) return;
        if (recognise_strings(ctx) == Flow::stop) return;
        emit_char(ctx, '\t');
        d.after_jump = false;
        octal_split(d, d.byte[1]);
        if (decode_unprefixed(ctx) == Flow::stop) return;
        emit(ctx, "\n");
    }
}

Flow fetch_opcode(RunContext& ctx) {
    DecodeState& d = ctx.decode;
    d.insn_start = d.pc;
    if (d.pc == code_length(ctx)) return end_function(ctx, Pending::none);
    d.byte[1] = code_byte(ctx.module, d.pc);
    if (const auto number = label_number_at(ctx.labels, d.pc)) emit(ctx, label_definition(*number));
    ++d.pc;
    return Flow::go_on;
}

Flow fetch_byte(RunContext& ctx, std::size_t position, Pending pending) {
    DecodeState& d = ctx.decode;
    if (d.pc == code_length(ctx)) return end_function(ctx, pending);
    d.byte[position] = code_byte(ctx.module, d.pc);
    ++d.pc;
    return Flow::go_on;
}

Flow fetch_word(RunContext& ctx, std::size_t first_position, Pending first, Pending second) {
    if (fetch_byte(ctx, first_position, first) == Flow::stop) return Flow::stop;
    return fetch_byte(ctx, first_position + 1, second);
}

void flush_pending(RunContext& ctx, Pending pending) {
    const PendingBytes& shown = pending_bytes[static_cast<std::size_t>(pending)];
    if (shown.count == 0) return;
    std::string text(shown.lead);
    for (std::size_t i = 0; i < shown.count; ++i) {
        if (i > 0) text += ',';
        text += hex_number(ctx.decode.byte[shown.first + i]);
    }
    emit(ctx, text + "\n");
}

Flow end_function(RunContext& ctx, Pending pending) {
    flush_pending(ctx, pending);
    emit(ctx, "\tENDFUNC\n");
    return function_finished(ctx);
}

void octal_split(DecodeState& d, std::uint8_t b) {
    d.oct_hi = static_cast<std::uint8_t>(b >> 6);
    d.oct_mid = static_cast<std::uint8_t>((b >> 3) & 7);
    d.oct_lo = static_cast<std::uint8_t>(b & 7);
}

void signed_displacement(DecodeState& d, int value) {
    if (value > 127) value -= 256;
    d.disp_sign = value >= 0 ? '+' : '-';
    d.disp_magnitude = value >= 0 ? value : -value;
}

void reg8_name(RunContext& ctx, int r) {
    if (r >= 0 && r < 8) emit(ctx, register_names[static_cast<std::size_t>(r)]);
}

void reg16_name(RunContext& ctx) { emit(ctx, register_pairs[ctx.decode.oct_mid / 2]); }

}  // namespace murke
