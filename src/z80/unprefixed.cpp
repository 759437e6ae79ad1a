// The unprefixed opcode map: blocks 0 and 3 as rows of 64 opcodes, blocks 1
// and 2 as rules over the register and arithmetic names.
#include "z80/unprefixed.hpp"

#include <array>
#include <string_view>

#include "z80/address_operands.hpp"
#include "z80/cb_ed_prefixes.hpp"
#include "z80/decode_context.hpp"
#include "z80/index_prefixes.hpp"
#include "z80/instruction_stream.hpp"
#include "z80/number_text.hpp"
#include "z80/raw_lines.hpp"
#include "z80/register_names.hpp"
#include "z80/table_checks.hpp"

namespace murke {

namespace {

enum class Form : std::uint8_t {
    plain,           // text alone
    pair,            // text, register pair
    pair_immediate,  // LD pair,nn
    memory,          // text, (nn), tail
    reg_mid,         // text, register oct_mid
    reg_mid_byte,    // LD r,n
    relative,        // EX AF,AF' and the relative jumps
    ret_cond,        // text, condition
    jump_cond,       // text, condition, comma, target
    jump,            // JP nn
    call_cond,       // text, condition, comma, target
    call,            // CALL nn
    port,            // text, (n), tail
    alu_byte,        // arithmetic on an immediate byte
    prefix_cb,
    prefix_ed,
    prefix_index,
};

struct Row {
    Form form;
    std::string_view text = {};
    std::string_view tail = {};
};

// Operand bytes behind byte 1 that a row fetches, after its label check.
constexpr int operand_bytes(Form form) {
    switch (form) {
    case Form::reg_mid_byte:
    case Form::port:
    case Form::alu_byte: return 1;
    case Form::pair_immediate:
    case Form::memory:
    case Form::jump_cond:
    case Form::jump:
    case Form::call_cond:
    case Form::call: return 2;
    default: return 0;
    }
}

constexpr std::array<Row, 64> block0 = {{
    {Form::plain, "NOP"},                 // 00  NOP
    {Form::pair_immediate, "LD\t"},       // 01  LD BC,nn
    {Form::plain, "LD\t(BC),A"},          // 02  LD (BC),A
    {Form::pair, "INC\t"},                // 03  INC BC
    {Form::reg_mid, "INC\t"},             // 04  INC B
    {Form::reg_mid, "DEC\t"},             // 05  DEC B
    {Form::reg_mid_byte, "LD\t"},         // 06  LD B,n
    {Form::plain, "RLCA"},                // 07  RLCA
    {Form::relative},                     // 08  EX AF,AF'
    {Form::pair, "ADD\tHL,"},             // 09  ADD HL,BC
    {Form::plain, "LD\tA,(BC)"},          // 0A  LD A,(BC)
    {Form::pair, "DEC\t"},                // 0B  DEC BC
    {Form::reg_mid, "INC\t"},             // 0C  INC C
    {Form::reg_mid, "DEC\t"},             // 0D  DEC C
    {Form::reg_mid_byte, "LD\t"},         // 0E  LD C,n
    {Form::plain, "RRCA"},                // 0F  RRCA
    {Form::relative},                     // 10  DJNZ e
    {Form::pair_immediate, "LD\t"},       // 11  LD DE,nn
    {Form::plain, "LD\t(DE),A"},          // 12  LD (DE),A
    {Form::pair, "INC\t"},                // 13  INC DE
    {Form::reg_mid, "INC\t"},             // 14  INC D
    {Form::reg_mid, "DEC\t"},             // 15  DEC D
    {Form::reg_mid_byte, "LD\t"},         // 16  LD D,n
    {Form::plain, "RLA"},                 // 17  RLA
    {Form::relative},                     // 18  JR e
    {Form::pair, "ADD\tHL,"},             // 19  ADD HL,DE
    {Form::plain, "LD\tA,(DE)"},          // 1A  LD A,(DE)
    {Form::pair, "DEC\t"},                // 1B  DEC DE
    {Form::reg_mid, "INC\t"},             // 1C  INC E
    {Form::reg_mid, "DEC\t"},             // 1D  DEC E
    {Form::reg_mid_byte, "LD\t"},         // 1E  LD E,n
    {Form::plain, "RRA"},                 // 1F  RRA
    {Form::relative},                     // 20  JR NZ,e
    {Form::pair_immediate, "LD\t"},       // 21  LD HL,nn
    {Form::memory, "LD\t", ",HL"},        // 22  LD (nn),HL
    {Form::pair, "INC\t"},                // 23  INC HL
    {Form::reg_mid, "INC\t"},             // 24  INC H
    {Form::reg_mid, "DEC\t"},             // 25  DEC H
    {Form::reg_mid_byte, "LD\t"},         // 26  LD H,n
    {Form::plain, "DAA"},                 // 27  DAA
    {Form::relative},                     // 28  JR Z,e
    {Form::pair, "ADD\tHL,"},             // 29  ADD HL,HL
    {Form::memory, "LD\tHL,"},            // 2A  LD HL,(nn)
    {Form::pair, "DEC\t"},                // 2B  DEC HL
    {Form::reg_mid, "INC\t"},             // 2C  INC L
    {Form::reg_mid, "DEC\t"},             // 2D  DEC L
    {Form::reg_mid_byte, "LD\t"},         // 2E  LD L,n
    {Form::plain, "CPL"},                 // 2F  CPL
    {Form::relative},                     // 30  JR NC,e
    {Form::pair_immediate, "LD\t"},       // 31  LD SP,nn
    {Form::memory, "LD\t", ",A"},         // 32  LD (nn),A
    {Form::pair, "INC\t"},                // 33  INC SP
    {Form::reg_mid, "INC\t"},             // 34  INC (HL)
    {Form::reg_mid, "DEC\t"},             // 35  DEC (HL)
    {Form::reg_mid_byte, "LD\t"},         // 36  LD (HL),n
    {Form::plain, "SCF"},                 // 37  SCF
    {Form::relative},                     // 38  JR C,e
    {Form::pair, "ADD\tHL,"},             // 39  ADD HL,SP
    {Form::memory, "LD\tA,"},             // 3A  LD A,(nn)
    {Form::pair, "DEC\t"},                // 3B  DEC SP
    {Form::reg_mid, "INC\t"},             // 3C  INC A
    {Form::reg_mid, "DEC\t"},             // 3D  DEC A
    {Form::reg_mid_byte, "LD\t"},         // 3E  LD A,n
    {Form::plain, "CCF"},                 // 3F  CCF
}};

constexpr std::array<Row, 64> block3 = {{
    {Form::ret_cond, "RET\t"},            // C0  RET NZ
    {Form::plain, "POP\tBC"},             // C1  POP BC
    {Form::jump_cond, "JP\t"},            // C2  JP NZ,nn
    {Form::jump, "JP\t"},                 // C3  JP nn
    {Form::call_cond, "CALL\t"},          // C4  CALL NZ,nn
    {Form::plain, "PUSH\tBC"},            // C5  PUSH BC
    {Form::alu_byte},                     // C6  ADD A,n
    {Form::plain, "RST\t00H"},            // C7  RST 00H
    {Form::ret_cond, "RET\t"},            // C8  RET Z
    {Form::plain, "RET"},                 // C9  RET
    {Form::jump_cond, "JP\t"},            // CA  JP Z,nn
    {Form::prefix_cb},                    // CB  prefix
    {Form::call_cond, "CALL\t"},          // CC  CALL Z,nn
    {Form::call, "CALL\t"},               // CD  CALL nn
    {Form::alu_byte},                     // CE  ADC A,n
    {Form::plain, "RST\t08H"},            // CF  RST 08H
    {Form::ret_cond, "RET\t"},            // D0  RET NC
    {Form::plain, "POP\tDE"},             // D1  POP DE
    {Form::jump_cond, "JP\t"},            // D2  JP NC,nn
    {Form::port, "OUT\t(", "),A"},        // D3  OUT (n),A
    {Form::call_cond, "CALL\t"},          // D4  CALL NC,nn
    {Form::plain, "PUSH\tDE"},            // D5  PUSH DE
    {Form::alu_byte},                     // D6  SUB n
    {Form::plain, "RST\t10H"},            // D7  RST 10H
    {Form::ret_cond, "RET\t"},            // D8  RET C
    {Form::plain, "EXX"},                 // D9  EXX
    {Form::jump_cond, "JP\t"},            // DA  JP C,nn
    {Form::port, "IN\tA,(", ")"},         // DB  IN A,(n)
    {Form::call_cond, "CALL\t"},          // DC  CALL C,nn
    {Form::prefix_index},                 // DD  prefix
    {Form::alu_byte},                     // DE  SBC A,n
    {Form::plain, "RST\t18H"},            // DF  RST 18H
    {Form::ret_cond, "RET\t"},            // E0  RET PO
    {Form::plain, "POP\tHL"},             // E1  POP HL
    {Form::jump_cond, "JP\t"},            // E2  JP PO,nn
    {Form::plain, "EX\t(SP),HL"},         // E3  EX (SP),HL
    {Form::call_cond, "CALL\t"},          // E4  CALL PO,nn
    {Form::plain, "PUSH\tHL"},            // E5  PUSH HL
    {Form::alu_byte},                     // E6  AND n
    {Form::plain, "RST\t20H"},            // E7  RST 20H
    {Form::ret_cond, "RET\t"},            // E8  RET PE
    {Form::plain, "JP\t(HL)"},            // E9  JP (HL)
    {Form::jump_cond, "JP\t"},            // EA  JP PE,nn
    {Form::plain, "EX\tDE,HL"},           // EB  EX DE,HL
    {Form::call_cond, "CALL\t"},          // EC  CALL PE,nn
    {Form::prefix_ed},                    // ED  prefix
    {Form::alu_byte},                     // EE  XOR n
    {Form::plain, "RST\t28H"},            // EF  RST 28H
    {Form::ret_cond, "RET\t"},            // F0  RET P
    {Form::plain, "POP\tAF"},             // F1  POP AF
    {Form::jump_cond, "JP\t"},            // F2  JP P,nn
    {Form::plain, "DI"},                  // F3  DI
    {Form::call_cond, "CALL\t"},          // F4  CALL P,nn
    {Form::plain, "PUSH\tAF"},            // F5  PUSH AF
    {Form::alu_byte},                     // F6  OR n
    {Form::plain, "RST\t30H"},            // F7  RST 30H
    {Form::ret_cond, "RET\t"},            // F8  RET M
    {Form::plain, "LD\tSP,HL"},           // F9  LD SP,HL
    {Form::jump_cond, "JP\t"},            // FA  JP M,nn
    {Form::plain, "EI"},                  // FB  EI
    {Form::call_cond, "CALL\t"},          // FC  CALL M,nn
    {Form::prefix_index},                 // FD  prefix
    {Form::alu_byte},                     // FE  CP n
    {Form::plain, "RST\t38H"},            // FF  RST 38H
}};

static_assert(std::size(block0) == 64 && every_row_filled(block0));
static_assert(std::size(block3) == 64 && every_row_filled(block3));

// The opcodes the 8080 lacks; under -I each is a DB line of byte 1.
constexpr bool z80_only(std::uint8_t op) {
    switch (op) {
    case 0x08: case 0x10: case 0x18: case 0x20: case 0x28: case 0x30: case 0x38:
    case 0xCB: case 0xDD: case 0xED: case 0xFD: return true;
    default: return false;
    }
}

void print_8080_byte(DecodeContext& ctx) {
    // CBH brings a tab of its own, so its line holds two tabs before DB.
    if (ctx.decode.byte[1] == 0xCB) emit_char(ctx, '\t');
    raw_bytes(ctx, 1, 1);
}

Flow decode_row(DecodeContext& ctx, const Row& row) {
    DecodeState& d = ctx.decode;
    const int operands = operand_bytes(row.form);
    if (operands > 0) {
        if (label_in_operand(ctx, operands) == OperandCheck::label_inside) return Flow::go_on;
        const Flow fetched = operands == 1 ? fetch_byte(ctx, 2, Pending::byte1)
                                           : fetch_word(ctx, 2, Pending::byte1, Pending::bytes_1_2);
        if (fetched == Flow::stop) return Flow::stop;
    }
    switch (row.form) {
    case Form::plain: emit(ctx, row.text); break;
    case Form::pair:
        emit(ctx, row.text);
        reg16_name(ctx);
        break;
    case Form::pair_immediate:
        emit(ctx, row.text);
        reg16_name(ctx);
        emit_char(ctx, ',');
        print_immediate_word(ctx);
        break;
    case Form::memory:
        emit(ctx, row.text);
        print_memory_address(ctx);
        emit(ctx, row.tail);
        break;
    case Form::reg_mid:
        emit(ctx, row.text);
        reg8_name(ctx, d.oct_mid);
        break;
    case Form::reg_mid_byte:
        emit(ctx, row.text);
        reg8_name(ctx, d.oct_mid);
        emit(ctx, "," + hex_number(d.byte[2]));
        break;
    case Form::relative: return decode_relative(ctx);
    case Form::ret_cond:
        emit(ctx, row.text);
        condition_name(ctx);
        break;
    case Form::jump_cond:
    case Form::call_cond:
        emit(ctx, row.text);
        condition_name(ctx);
        emit_char(ctx, ',');
        return print_branch_target(ctx);
    case Form::jump:
        emit(ctx, row.text);
        d.after_jump = true;
        return print_branch_target(ctx);
    case Form::call:
        emit(ctx, row.text);
        return print_branch_target(ctx);
    case Form::port: emit(ctx, std::string(row.text) + hex_number(d.byte[2]) + std::string(row.tail)); break;
    case Form::alu_byte: emit(ctx, std::string(alu_mnemonics[d.oct_mid]) + hex_number(d.byte[2])); break;
    case Form::prefix_cb:
        if (label_in_operand(ctx, 1) == OperandCheck::label_inside) return Flow::go_on;
        return decode_cb(ctx);
    case Form::prefix_ed:
        if (label_in_operand(ctx, 3) == OperandCheck::label_inside) return Flow::go_on;
        return decode_ed(ctx);
    case Form::prefix_index:
        if (label_in_operand(ctx, 3) == OperandCheck::label_inside) return Flow::go_on;
        return decode_index(ctx);
    }
    return Flow::go_on;
}

}  // namespace

Flow decode_unprefixed(DecodeContext& ctx) {
    DecodeState& d = ctx.decode;
    if (ctx.options.only_8080 && z80_only(d.byte[1])) {
        print_8080_byte(ctx);
        return Flow::go_on;
    }
    switch (d.oct_hi) {
    case 0: return decode_row(ctx, block0[d.byte[1]]);
    case 1:  // 40H-7FH: LD r,s, with HALT in the place of LD (HL),(HL)
        if (d.byte[1] == 0x76) {
            emit(ctx, "HALT");
        } else {
            emit(ctx, "LD\t");
            reg8_name(ctx, d.oct_mid);
            emit_char(ctx, ',');
            reg8_name(ctx, d.oct_lo);
        }
        return Flow::go_on;
    case 2:  // 80H-BFH: arithmetic of row oct_mid on register oct_lo
        emit(ctx, alu_mnemonics[d.oct_mid]);
        reg8_name(ctx, d.oct_lo);
        return Flow::go_on;
    default: return decode_row(ctx, block3[d.byte[1] - 0xC0u]);
    }
}

void condition_name(DecodeContext& ctx) { emit(ctx, condition_names[ctx.decode.oct_mid]); }

Flow decode_relative(DecodeContext& ctx) {
    DecodeState& d = ctx.decode;
    if (d.oct_mid == 1) {
        emit(ctx, "EX\tAF,AF'");
        return Flow::go_on;
    }
    if (label_in_operand(ctx, 1) == OperandCheck::label_inside) return Flow::go_on;
    if (fetch_byte(ctx, 2, Pending::byte1) == Flow::stop) return Flow::stop;
    const int distance = (d.byte[2] > 127 ? d.byte[2] - 256 : d.byte[2]) + 2;
    signed_displacement(d, distance);
    d.relative_branch = true;
    // Distances +128 and +129 wrap to -128 and -127 and are shown as bytes.
    if (d.disp_sign == '-' && d.disp_magnitude >= 127) {
        raw_two_bytes(ctx);
        return Flow::go_on;
    }
    constexpr std::array<std::string_view, 8> mnemonics = {
        "", "", "DJNZ\t", "JR\t", "JR\tNZ,", "JR\tZ,", "JR\tNC,", "JR\tC,"};
    emit(ctx, mnemonics[d.oct_mid]);
    return print_branch_target(ctx);
}

}  // namespace murke
