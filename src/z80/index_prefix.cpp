// The DD and FD groups: rows for 00-3F and C0-FF, rules for the loads 40-7F
// and the arithmetic 80-BF. Row texts name IX; under FD it becomes IY.
#include <algorithm>
#include <array>
#include <string_view>

#include "crl/little_endian.hpp"
#include "z80/decode_context.hpp"
#include "z80/address_operands.hpp"
#include "z80/index_prefixes.hpp"
#include "z80/instruction_stream.hpp"
#include "z80/number_text.hpp"
#include "z80/raw_lines.hpp"
#include "z80/register_names.hpp"

namespace murke {

namespace {

enum class Form : std::uint8_t {
    raw,                // raw_two_bytes alone
    plain,              // text alone
    word,               // bytes 3 and 4 fetched; text, operand nn, tail
    indexed,            // byte 3 fetched; text, (IX+d)
    indexed_byte,       // bytes 3 and 4 fetched; text, (IX+d), comma, byte 4
    undocumented,       // raw_two_bytes, then the comment line with the text
    undocumented_byte,  // byte 3 fetched; raw bytes 1-3, then the comment line with text and byte 3
    index_cb,           // DD CB d op
};

struct Row {
    std::uint8_t opcode;
    Form form;
    std::string_view text = {};
    std::string_view tail = {};
};

constexpr std::array<Row, 18> block0 = {{
    {0x09, Form::plain, "ADD\tIX,BC"},            // 09  ADD IX,BC
    {0x19, Form::plain, "ADD\tIX,DE"},            // 19  ADD IX,DE
    {0x21, Form::word, "LD\tIX,"},                // 21  LD IX,nn
    {0x22, Form::word, "LD\t(", "),IX"},          // 22  LD (nn),IX
    {0x23, Form::plain, "INC\tIX"},               // 23  INC IX
    {0x24, Form::undocumented, "INC\tIXH\t"},     // 24  INC IXH
    {0x25, Form::undocumented, "DEC\tIXH\t"},     // 25  DEC IXH
    {0x26, Form::undocumented_byte, "LD\tIXH,"},  // 26  LD IXH,n
    {0x29, Form::plain, "ADD\tIX,IX"},            // 29  ADD IX,IX
    {0x2A, Form::word, "LD\tIX,(", ")"},          // 2A  LD IX,(nn)
    {0x2B, Form::plain, "DEC\tIX"},               // 2B  DEC IX
    {0x2C, Form::undocumented, "INC\tIXL\t"},     // 2C  INC IXL
    {0x2D, Form::undocumented, "DEC\tIXL\t"},     // 2D  DEC IXL
    {0x2E, Form::undocumented_byte, "LD\tIXL,"},  // 2E  LD IXL,n
    {0x34, Form::indexed, "INC\t"},               // 34  INC (IX+d)
    {0x35, Form::indexed, "DEC\t"},               // 35  DEC (IX+d)
    {0x36, Form::indexed_byte, "LD\t"},           // 36  LD (IX+d),n
    {0x39, Form::plain, "ADD\tIX,SP"},            // 39  ADD IX,SP
}};

constexpr std::array<Row, 6> block3 = {{
    {0xCB, Form::index_cb},                       // CB  the indexed CB group
    {0xE1, Form::plain, "POP\tIX"},               // E1  POP IX
    {0xE3, Form::plain, "EX\t(SP),IX"},           // E3  EX (SP),IX
    {0xE5, Form::plain, "PUSH\tIX"},              // E5  PUSH IX
    {0xE9, Form::plain, "JP\t(IX)"},              // E9  JP (IX)
    {0xF9, Form::plain, "LD\tSP,IX"},             // F9  LD SP,IX
}};

// Each quadrant's rows in opcode order, each opcode once; a row left out
// of a table shows as opcode 0 at its end.
template <std::size_t n>
constexpr bool ordered_within(const std::array<Row, n>& rows, unsigned first, unsigned last) {
    for (std::size_t i = 0; i < n; ++i) {
        if (rows[i].opcode < first || rows[i].opcode > last) return false;
        if (i > 0 && rows[i - 1].opcode >= rows[i].opcode) return false;
    }
    return true;
}
static_assert(std::size(block0) == 18 && ordered_within(block0, 0x00, 0x3F));
static_assert(std::size(block3) == 6 && ordered_within(block3, 0xC0, 0xFF));

constexpr Row raw_row{0, Form::raw};

template <std::size_t n>
const Row& row_of(const std::array<Row, n>& rows, std::uint8_t opcode) {
    const auto row = std::find_if(rows.begin(), rows.end(), [opcode](const Row& r) { return r.opcode == opcode; });
    return row == rows.end() ? raw_row : *row;
}

// Under an index prefix the register digits 4 and 5 (H, L) name the
// undocumented halves of the index register; empty: the register stays.
constexpr std::array<std::string_view, 8> index_halves = {"", "", "", "", "IXH", "IXL", "", ""};

// `text` with the register IX renamed for the prefix.
std::string with_index(std::string_view text, char index_letter) {
    std::string out(text);
    for (std::size_t i = 1; i < out.size(); ++i) {
        if (out[i - 1] == 'I' && out[i] == 'X') out[i] = index_letter;
    }
    return out;
}

bool names_half(int digit) { return !index_halves[digit].empty(); }

std::string operand_name(int digit, char index_letter) {
    return names_half(digit) ? with_index(index_halves[digit], index_letter) : std::string(register_names[digit]);
}

// The comment of LD IXH,n shows n in lower case, right-aligned in two places
// with a space (0 aH, 03fH), unlike every other number of the listing: this
// is the listing's format, not a slip.
std::string padded_lower_hex(std::uint8_t n) {
    constexpr std::string_view digits = "0123456789abcdef";
    const char high = n < 16 ? ' ' : digits[n >> 4];
    return {high, digits[n & 15]};
}

Flow fetch_indexed(DecodeContext& ctx) {
    DecodeState& d = ctx.decode;
    if (fetch_byte(ctx, 3, Pending::bytes_1_2) == Flow::stop) return Flow::stop;
    signed_displacement(d, d.byte[3]);
    return Flow::go_on;
}

Flow fetch_word_operand(DecodeContext& ctx) {
    return fetch_word(ctx, 3, Pending::bytes_1_2, Pending::bytes_1_2_3);
}

Flow decode_row(DecodeContext& ctx, const Row& row, char index_letter) {
    DecodeState& d = ctx.decode;
    switch (row.form) {
    case Form::raw: raw_two_bytes(ctx); break;
    case Form::plain: emit(ctx, with_index(row.text, index_letter)); break;
    case Form::word: {
        if (fetch_word_operand(ctx) == Flow::stop) return Flow::stop;
        const std::uint16_t nn = little_endian_word(d.byte[3], d.byte[4]);
        const auto symbol = symbolic_operand(ctx, 2, nn);
        emit(ctx, with_index(row.text, index_letter) + (symbol ? *symbol : hex_word(d.byte[4], d.byte[3])) +
                      with_index(row.tail, index_letter));
        break;
    }
    case Form::indexed:
        if (fetch_indexed(ctx) == Flow::stop) return Flow::stop;
        emit(ctx, row.text);
        print_indexed_operand(ctx, index_letter);
        break;
    case Form::indexed_byte:
        if (fetch_word_operand(ctx) == Flow::stop) return Flow::stop;
        signed_displacement(d, d.byte[3]);
        emit(ctx, row.text);
        print_indexed_operand(ctx, index_letter);
        emit(ctx, "," + hex_number(d.byte[4]));
        break;
    case Form::undocumented:
        raw_two_bytes(ctx);
        undocumented_comment(ctx, with_index(row.text, index_letter));
        break;
    case Form::undocumented_byte:
        if (fetch_byte(ctx, 3, Pending::bytes_1_2) == Flow::stop) return Flow::stop;
        raw_bytes(ctx, 1, 3);
        undocumented_comment(ctx, with_index(row.text, index_letter) + "0" + padded_lower_hex(d.byte[3]) + "H");
        break;
    case Form::index_cb: return decode_index_cb(ctx, index_letter);
    }
    return Flow::go_on;
}

// 40-7F: LD between a register and (IX+d); an operand H or L makes the
// undocumented load on a half of the index register.
Flow decode_index_load(DecodeContext& ctx, char index_letter) {
    const DecodeState& d = ctx.decode;
    const int to = d.oct_mid;
    const int from = d.oct_lo;
    if (from == 6 && to != 6) {  // LD r,(IX+d)
        if (fetch_indexed(ctx) == Flow::stop) return Flow::stop;
        emit(ctx, "LD\t");
        reg8_name(ctx, to);
        emit_char(ctx, ',');
        print_indexed_operand(ctx, index_letter);
    } else if (to == 6 && from != 6) {  // LD (IX+d),r
        if (fetch_indexed(ctx) == Flow::stop) return Flow::stop;
        emit(ctx, "LD\t");
        print_indexed_operand(ctx, index_letter);
        emit_char(ctx, ',');
        reg8_name(ctx, from);
    } else {  // 76, and the loads that the prefix does not change, stay raw
        raw_two_bytes(ctx);
        if (names_half(to) || names_half(from)) {
            undocumented_comment(ctx, "LD\t" + operand_name(to, index_letter) + "," +
                                          operand_name(from, index_letter) + "\t");
        }
    }
    return Flow::go_on;
}

// 80-BF: arithmetic on (IX+d), or undocumented on a half of the index register.
Flow decode_index_arithmetic(DecodeContext& ctx, char index_letter) {
    const DecodeState& d = ctx.decode;
    if (d.oct_lo == 6) {
        if (fetch_indexed(ctx) == Flow::stop) return Flow::stop;
        print_alu_mnemonic(ctx);
        print_indexed_operand(ctx, index_letter);
        return Flow::go_on;
    }
    raw_two_bytes(ctx);
    if (names_half(d.oct_lo)) {
        undocumented_comment(ctx, std::string(alu_mnemonics[d.oct_mid]) + operand_name(d.oct_lo, index_letter) + "\t");
    }
    return Flow::go_on;
}

}  // namespace

Flow decode_index(DecodeContext& ctx) {
    DecodeState& d = ctx.decode;
    const char index_letter = d.oct_mid == 3 ? 'X' : 'Y';  // DD or FD, while the digits describe byte 1
    if (fetch_byte(ctx, 2, Pending::byte1) == Flow::stop) return Flow::stop;
    octal_split(d, d.byte[2]);
    switch (d.oct_hi) {
    case 0: return decode_row(ctx, row_of(block0, d.byte[2]), index_letter);
    case 1: return decode_index_load(ctx, index_letter);
    case 2: return decode_index_arithmetic(ctx, index_letter);
    default: return decode_row(ctx, row_of(block3, d.byte[2]), index_letter);
    }
}

std::string indexed_operand(const DecodeState& d, char index_letter) {
    return std::string("(I") + index_letter + d.disp_sign + std::to_string(d.disp_magnitude) + "D)";
}

void print_indexed_operand(DecodeContext& ctx, char index_letter) {
    emit(ctx, indexed_operand(ctx.decode, index_letter));
}

void print_alu_mnemonic(DecodeContext& ctx) { emit(ctx, alu_mnemonics[ctx.decode.oct_mid]); }

}  // namespace murke
