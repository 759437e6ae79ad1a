#include "z80/instruction_stream.hpp"

#include <array>
#include <string_view>

#include "z80/number_text.hpp"
#include "z80/raw_lines.hpp"
#include "z80/register_names.hpp"

namespace murke {

namespace {

// What a cut-off instruction shows, by pending code: the run of instruction
// bytes (first position, count) and whether the line needs a tab of its own.
struct PendingBytes {
    std::size_t first;
    std::size_t count;
    bool own_tab = false;
};

constexpr std::array<PendingBytes, 9> pending_bytes = {{
    {0, 0},        // none
    {1, 1},        // byte1
    {1, 2},        // bytes_1_2
    {1, 1},        // cb_prefix
    {1, 1},        // ed_prefix
    {1, 2},        // ed_byte_2
    {1, 3},        // ed_bytes_2_3
    {1, 3},        // bytes_1_2_3
    {2, 1, true},  // inline_first: the call line is complete already
}};

std::uint16_t code_length(const DecodeContext& ctx) { return ctx.module.code_length; }

}  // namespace

Flow fetch_opcode(DecodeContext& ctx) {
    DecodeState& d = ctx.decode;
    d.insn_start = d.pc;
    if (d.pc == code_length(ctx)) return end_function(ctx, Pending::none);
    d.byte[1] = code_byte(ctx.module, d.pc);
    if (const auto number = label_number_at(ctx.labels, d.pc)) emit(ctx, label_definition(*number));
    ++d.pc;
    return Flow::go_on;
}

Flow fetch_byte(DecodeContext& ctx, std::size_t position, Pending pending) {
    DecodeState& d = ctx.decode;
    if (d.pc == code_length(ctx)) return end_function(ctx, pending);
    d.byte[position] = code_byte(ctx.module, d.pc);
    ++d.pc;
    return Flow::go_on;
}

Flow fetch_word(DecodeContext& ctx, std::size_t first_position, Pending first, Pending second) {
    if (fetch_byte(ctx, first_position, first) == Flow::stop) return Flow::stop;
    return fetch_byte(ctx, first_position + 1, second);
}

void flush_pending(DecodeContext& ctx, Pending pending) {
    const PendingBytes& shown = pending_bytes[static_cast<std::size_t>(pending)];
    if (shown.count == 0) return;
    if (shown.own_tab) emit_char(ctx, '\t');
    raw_bytes(ctx, shown.first, shown.count);
    emit(ctx, "\n");
}

Flow end_function(DecodeContext& ctx, Pending pending) {
    flush_pending(ctx, pending);
    emit(ctx, "\tENDFUNC\n");
    return Flow::stop;
}

OperandCheck label_in_operand(DecodeContext& ctx, int n) {
    const DecodeState& d = ctx.decode;
    for (int k = 0; k < n; ++k) {
        if (label_at(ctx.labels, static_cast<std::uint16_t>(d.pc + k))) {
            raw_bytes(ctx, 1, 1);
            return OperandCheck::label_inside;
        }
    }
    return OperandCheck::clear;
}

void signed_displacement(DecodeState& d, int value) {
    if (value > 127) value -= 256;
    d.disp_sign = value >= 0 ? '+' : '-';
    d.disp_magnitude = value >= 0 ? value : -value;
}

void reg8_name(DecodeContext& ctx, int r) {
    if (r >= 0 && r < 8) emit(ctx, register_names[static_cast<std::size_t>(r)]);
}

void reg16_name(DecodeContext& ctx) { emit(ctx, register_pairs[ctx.decode.oct_mid / 2]); }

}  // namespace murke
