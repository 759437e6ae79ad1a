// The ED group: 40-7F as one row per opcode, the block instructions A0-BB as
// a grid; every other byte 2 is shown as its raw bytes.
#include <array>
#include <string_view>

#include "z80/address_operands.hpp"
#include "z80/cb_ed_prefixes.hpp"
#include "z80/decode_context.hpp"
#include "z80/instruction_stream.hpp"
#include "z80/raw_lines.hpp"
#include "z80/table_checks.hpp"

namespace murke {

namespace {

enum class Form : std::uint8_t {
    plain,         // text alone
    raw,           // raw_two_bytes alone
    undocumented,  // raw_two_bytes, then the comment line with the text
    reg_mid,       // text, register oct_mid, tail
    pair,          // text, register pair of oct_mid
    memory,        // bytes 3 and 4 fetched; text, (nn), tail
};

struct Row {
    Form form;
    std::string_view text = {};
    std::string_view tail = {};
};

constexpr std::array<Row, 64> block1 = {{
    {Form::reg_mid, "IN\t", ",(C)"},          // 40  IN B,(C)
    {Form::reg_mid, "OUT\t(C),"},             // 41  OUT (C),B
    {Form::pair, "SBC\tHL,"},                 // 42  SBC HL,BC
    {Form::memory, "LD\t", ",BC"},            // 43  LD (nn),BC
    {Form::plain, "NEG\t"},                   // 44  NEG
    {Form::plain, "RETN\t"},                  // 45  RETN
    {Form::plain, "IM\t0"},                   // 46  IM 0
    {Form::plain, "LD\tI,A"},                 // 47  LD I,A
    {Form::reg_mid, "IN\t", ",(C)"},          // 48  IN C,(C)
    {Form::reg_mid, "OUT\t(C),"},             // 49  OUT (C),C
    {Form::pair, "ADC\tHL,"},                 // 4A  ADC HL,BC
    {Form::memory, "LD\tBC,"},                // 4B  LD BC,(nn)
    {Form::raw},                              // 4C
    {Form::plain, "RETI\t"},                  // 4D  RETI
    {Form::raw},                              // 4E
    {Form::plain, "LD\tR,A"},                 // 4F  LD R,A
    {Form::reg_mid, "IN\t", ",(C)"},          // 50  IN D,(C)
    {Form::reg_mid, "OUT\t(C),"},             // 51  OUT (C),D
    {Form::pair, "SBC\tHL,"},                 // 52  SBC HL,DE
    {Form::memory, "LD\t", ",DE"},            // 53  LD (nn),DE
    {Form::raw},                              // 54
    {Form::raw},                              // 55
    {Form::plain, "IM\t1"},                   // 56  IM 1
    {Form::plain, "LD\tA,I"},                 // 57  LD A,I
    {Form::reg_mid, "IN\t", ",(C)"},          // 58  IN E,(C)
    {Form::reg_mid, "OUT\t(C),"},             // 59  OUT (C),E
    {Form::pair, "ADC\tHL,"},                 // 5A  ADC HL,DE
    {Form::memory, "LD\tDE,"},                // 5B  LD DE,(nn)
    {Form::raw},                              // 5C
    {Form::raw},                              // 5D
    {Form::plain, "IM\t2"},                   // 5E  IM 2
    {Form::plain, "LD\tA,R"},                 // 5F  LD A,R
    {Form::reg_mid, "IN\t", ",(C)"},          // 60  IN H,(C)
    {Form::reg_mid, "OUT\t(C),"},             // 61  OUT (C),H
    {Form::pair, "SBC\tHL,"},                 // 62  SBC HL,HL
    {Form::raw},                              // 63  LD (nn),HL: its operand bytes are left in the stream
    {Form::raw},                              // 64
    {Form::raw},                              // 65
    {Form::raw},                              // 66
    {Form::plain, "RRD\t"},                   // 67  RRD
    {Form::reg_mid, "IN\t", ",(C)"},          // 68  IN L,(C)
    {Form::reg_mid, "OUT\t(C),"},             // 69  OUT (C),L
    {Form::pair, "ADC\tHL,"},                 // 6A  ADC HL,HL
    {Form::raw},                              // 6B  LD HL,(nn): its operand bytes are left in the stream
    {Form::raw},                              // 6C
    {Form::raw},                              // 6D
    {Form::raw},                              // 6E
    {Form::plain, "RLD\t"},                   // 6F  RLD
    {Form::undocumented, "IN\tF,(C)\t"},      // 70  IN F,(C)
    {Form::raw},                              // 71  OUT (C),0
    {Form::pair, "SBC\tHL,"},                 // 72  SBC HL,SP
    {Form::memory, "LD\t", ",SP"},            // 73  LD (nn),SP
    {Form::raw},                              // 74
    {Form::raw},                              // 75
    {Form::raw},                              // 76
    {Form::raw},                              // 77
    {Form::reg_mid, "IN\t", ",(C)"},          // 78  IN A,(C)
    {Form::reg_mid, "OUT\t(C),"},             // 79  OUT (C),A
    {Form::pair, "ADC\tHL,"},                 // 7A  ADC HL,SP
    {Form::memory, "LD\tSP,"},                // 7B  LD SP,(nn)
    {Form::raw},                              // 7C
    {Form::raw},                              // 7D
    {Form::raw},                              // 7E
    {Form::raw},                              // 7F
}};

static_assert(std::size(block1) == 64 && every_row_filled(block1));

// The block instructions, by oct_mid - 4 and oct_lo.
constexpr std::array<std::array<std::string_view, 4>, 4> block_instructions = {{
    {"LDI\t", "CPI\t", "INI\t", "OUTI\t"},    // A0-A3
    {"LDD\t", "CPD\t", "IND\t", "OUTD\t"},    // A8-AB
    {"LDIR\t", "CPIR\t", "INIR\t", "OTIR\t"}, // B0-B3
    {"LDDR\t", "CPDR\t", "INDR\t", "OTDR\t"}, // B8-BB
}};

constexpr bool every_name_filled(const std::array<std::array<std::string_view, 4>, 4>& grid) {
    for (const auto& row : grid) {
        for (const std::string_view name : row) {
            if (name.empty()) return false;
        }
    }
    return true;
}
static_assert(std::size(block_instructions) == 4 && every_name_filled(block_instructions));

Flow decode_row(DecodeContext& ctx, const Row& row) {
    DecodeState& d = ctx.decode;
    switch (row.form) {
    case Form::raw: raw_two_bytes(ctx); break;
    case Form::undocumented:
        raw_two_bytes(ctx);
        undocumented_comment(ctx, row.text);
        break;
    case Form::plain: emit(ctx, row.text); break;
    case Form::reg_mid:
        emit(ctx, row.text);
        reg8_name(ctx, d.oct_mid);
        emit(ctx, row.tail);
        break;
    case Form::pair:
        emit(ctx, row.text);
        reg16_name(ctx);
        break;
    case Form::memory:
        if (fetch_word(ctx, 3, Pending::ed_byte_2, Pending::ed_bytes_2_3) == Flow::stop) return Flow::stop;
        emit(ctx, row.text);
        print_memory_address_ed(ctx);
        emit(ctx, row.tail);
        break;
    }
    return Flow::go_on;
}

}  // namespace

Flow decode_ed(DecodeContext& ctx) {
    DecodeState& d = ctx.decode;
    if (fetch_byte(ctx, 2, Pending::ed_prefix) == Flow::stop) return Flow::stop;
    octal_split(d, d.byte[2]);
    switch (d.oct_hi) {
    case 1: return decode_row(ctx, block1[d.byte[2] - 0x40u]);
    case 2:
        if (d.oct_mid >= 4 && d.oct_lo <= 3) {
            emit(ctx, block_instructions[d.oct_mid - 4u][d.oct_lo]);
        } else {
            raw_two_bytes(ctx);
        }
        return Flow::go_on;
    default:  // 00-3F and C0-FF
        raw_two_bytes(ctx);
        return Flow::go_on;
    }
}

}  // namespace murke
