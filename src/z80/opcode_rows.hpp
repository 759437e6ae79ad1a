// The opcode maps: blocks 0 and 3 and ED 40-7F as rows of 64 opcodes, the
// regular blocks (LD r,s, the arithmetic, CB) as rules over name tables,
// DD and FD as rows for their few irregular opcodes. Rows name IX; under FD
// it becomes IY. Included where a table is made from them at compile time:
// the shape table, and the printer's fixed texts.
#pragma once

#include <algorithm>

#include "z80/opcode_table.hpp"

namespace murke::opcode_rows {

using K = OperandKind;
using M = Mnemonic;

constexpr OperandForm reg8(Reg r) { return {{.kind = K::reg8, .reg = r}}; }
constexpr OperandForm reg16(Reg r) { return {{.kind = K::reg16, .reg = r}}; }
constexpr OperandForm at(Reg r) { return {{.kind = K::reg_indirect, .reg = r}}; }
constexpr OperandForm cond(Condition c) { return {{.kind = K::condition, .condition = c}}; }
constexpr OperandForm number(std::uint8_t v) { return {{.kind = K::immediate, .value = v}}; }
constexpr OperandForm bit(int b) { return {{.kind = K::bit, .value = static_cast<std::uint8_t>(b)}}; }
constexpr OperandForm n{{.kind = K::immediate}, Slot::byte};
constexpr OperandForm nn{{.kind = K::immediate, .word = true}, Slot::word};
constexpr OperandForm mem{{.kind = K::memory, .word = true}, Slot::word};
constexpr OperandForm port{{.kind = K::port}, Slot::byte};
constexpr OperandForm e{{.kind = K::relative}, Slot::distance};
constexpr OperandForm ixd{{.kind = K::indexed, .reg = Reg::IX}, Slot::displacement};

constexpr Shape op(M m, OperandForm a = {}, OperandForm b = {}) { return {ShapeKind::instruction, m, {a, b}}; }
constexpr Shape undocumented(M m, OperandForm a = {}, OperandForm b = {}) {
    return {ShapeKind::instruction, m, {a, b}, true};
}
constexpr Shape raw{};
constexpr Shape prefix{ShapeKind::prefix};

constexpr OperandForm A = reg8(Reg::A);
constexpr OperandForm HL = reg16(Reg::HL);
constexpr OperandForm SP = reg16(Reg::SP);
constexpr OperandForm IX = reg16(Reg::IX);
constexpr OperandForm C_port = at(Reg::C);

// Operand digits 0-7: B C D E H L (HL) A.
constexpr std::array<OperandForm, 8> registers = {reg8(Reg::B), reg8(Reg::C), reg8(Reg::D), reg8(Reg::E),
                                                  reg8(Reg::H), reg8(Reg::L), at(Reg::HL),  A};
constexpr std::array<OperandForm, 4> pairs = {reg16(Reg::BC), reg16(Reg::DE), HL, SP};
constexpr std::array<M, 8> shifts = {M::RLC, M::RRC, M::RL, M::RR, M::SLA, M::SRA, M::SLL, M::SRL};
constexpr std::array<M, 3> bit_operations = {M::BIT, M::RES, M::SET};
// Arithmetic by oct_mid; ADD, ADC and SBC name A.
constexpr std::array<M, 8> arithmetic = {M::ADD, M::ADC, M::SUB, M::SBC, M::AND, M::XOR, M::OR, M::CP};

constexpr Shape alu(int row, OperandForm operand) {
    const M m = arithmetic[row];
    return m == M::ADD || m == M::ADC || m == M::SBC ? op(m, A, operand) : op(m, operand);
}

constexpr std::uint8_t oct_hi(std::uint8_t b) { return b >> 6; }
constexpr std::uint8_t oct_mid(std::uint8_t b) { return (b >> 3) & 7; }
constexpr std::uint8_t oct_lo(std::uint8_t b) { return b & 7; }

using C = Condition;

constexpr std::array<Shape, 64> block0 = {{
    op(M::NOP),                                // 00  NOP
    op(M::LD, pairs[0], nn),                   // 01  LD BC,nn
    op(M::LD, at(Reg::BC), A),                 // 02  LD (BC),A
    op(M::INC, pairs[0]),                      // 03  INC BC
    op(M::INC, registers[0]),                  // 04  INC B
    op(M::DEC, registers[0]),                  // 05  DEC B
    op(M::LD, registers[0], n),                // 06  LD B,n
    op(M::RLCA),                               // 07  RLCA
    op(M::EX, reg16(Reg::AF), reg16(Reg::AF_alt)),  // 08  EX AF,AF'
    op(M::ADD, HL, pairs[0]),                  // 09  ADD HL,BC
    op(M::LD, A, at(Reg::BC)),                 // 0A  LD A,(BC)
    op(M::DEC, pairs[0]),                      // 0B  DEC BC
    op(M::INC, registers[1]),                  // 0C  INC C
    op(M::DEC, registers[1]),                  // 0D  DEC C
    op(M::LD, registers[1], n),                // 0E  LD C,n
    op(M::RRCA),                               // 0F  RRCA
    op(M::DJNZ, e),                            // 10  DJNZ e
    op(M::LD, pairs[1], nn),                   // 11  LD DE,nn
    op(M::LD, at(Reg::DE), A),                 // 12  LD (DE),A
    op(M::INC, pairs[1]),                      // 13  INC DE
    op(M::INC, registers[2]),                  // 14  INC D
    op(M::DEC, registers[2]),                  // 15  DEC D
    op(M::LD, registers[2], n),                // 16  LD D,n
    op(M::RLA),                                // 17  RLA
    op(M::JR, e),                              // 18  JR e
    op(M::ADD, HL, pairs[1]),                  // 19  ADD HL,DE
    op(M::LD, A, at(Reg::DE)),                 // 1A  LD A,(DE)
    op(M::DEC, pairs[1]),                      // 1B  DEC DE
    op(M::INC, registers[3]),                  // 1C  INC E
    op(M::DEC, registers[3]),                  // 1D  DEC E
    op(M::LD, registers[3], n),                // 1E  LD E,n
    op(M::RRA),                                // 1F  RRA
    op(M::JR, cond(C::NZ), e),                 // 20  JR NZ,e
    op(M::LD, HL, nn),                         // 21  LD HL,nn
    op(M::LD, mem, HL),                        // 22  LD (nn),HL
    op(M::INC, HL),                            // 23  INC HL
    op(M::INC, registers[4]),                  // 24  INC H
    op(M::DEC, registers[4]),                  // 25  DEC H
    op(M::LD, registers[4], n),                // 26  LD H,n
    op(M::DAA),                                // 27  DAA
    op(M::JR, cond(C::Z), e),                  // 28  JR Z,e
    op(M::ADD, HL, HL),                        // 29  ADD HL,HL
    op(M::LD, HL, mem),                        // 2A  LD HL,(nn)
    op(M::DEC, HL),                            // 2B  DEC HL
    op(M::INC, registers[5]),                  // 2C  INC L
    op(M::DEC, registers[5]),                  // 2D  DEC L
    op(M::LD, registers[5], n),                // 2E  LD L,n
    op(M::CPL),                                // 2F  CPL
    op(M::JR, cond(C::NC), e),                 // 30  JR NC,e
    op(M::LD, SP, nn),                         // 31  LD SP,nn
    op(M::LD, mem, A),                         // 32  LD (nn),A
    op(M::INC, SP),                            // 33  INC SP
    op(M::INC, registers[6]),                  // 34  INC (HL)
    op(M::DEC, registers[6]),                  // 35  DEC (HL)
    op(M::LD, registers[6], n),                // 36  LD (HL),n
    op(M::SCF),                                // 37  SCF
    op(M::JR, cond(C::C), e),                  // 38  JR C,e
    op(M::ADD, HL, SP),                        // 39  ADD HL,SP
    op(M::LD, A, mem),                         // 3A  LD A,(nn)
    op(M::DEC, SP),                            // 3B  DEC SP
    op(M::INC, A),                             // 3C  INC A
    op(M::DEC, A),                             // 3D  DEC A
    op(M::LD, A, n),                           // 3E  LD A,n
    op(M::CCF),                                // 3F  CCF
}};

constexpr std::array<Shape, 64> block3 = {{
    op(M::RET, cond(C::NZ)),                   // C0  RET NZ
    op(M::POP, pairs[0]),                      // C1  POP BC
    op(M::JP, cond(C::NZ), nn),                // C2  JP NZ,nn
    op(M::JP, nn),                             // C3  JP nn
    op(M::CALL, cond(C::NZ), nn),              // C4  CALL NZ,nn
    op(M::PUSH, pairs[0]),                     // C5  PUSH BC
    alu(0, n),                                 // C6  ADD A,n
    op(M::RST, number(0x00)),                  // C7  RST 00H
    op(M::RET, cond(C::Z)),                    // C8  RET Z
    op(M::RET),                                // C9  RET
    op(M::JP, cond(C::Z), nn),                 // CA  JP Z,nn
    prefix,                                    // CB  prefix
    op(M::CALL, cond(C::Z), nn),               // CC  CALL Z,nn
    op(M::CALL, nn),                           // CD  CALL nn
    alu(1, n),                                 // CE  ADC A,n
    op(M::RST, number(0x08)),                  // CF  RST 08H
    op(M::RET, cond(C::NC)),                   // D0  RET NC
    op(M::POP, pairs[1]),                      // D1  POP DE
    op(M::JP, cond(C::NC), nn),                // D2  JP NC,nn
    op(M::OUT, port, A),                       // D3  OUT (n),A
    op(M::CALL, cond(C::NC), nn),              // D4  CALL NC,nn
    op(M::PUSH, pairs[1]),                     // D5  PUSH DE
    alu(2, n),                                 // D6  SUB n
    op(M::RST, number(0x10)),                  // D7  RST 10H
    op(M::RET, cond(C::C)),                    // D8  RET C
    op(M::EXX),                                // D9  EXX
    op(M::JP, cond(C::C), nn),                 // DA  JP C,nn
    op(M::IN, A, port),                        // DB  IN A,(n)
    op(M::CALL, cond(C::C), nn),               // DC  CALL C,nn
    prefix,                                    // DD  prefix
    alu(3, n),                                 // DE  SBC A,n
    op(M::RST, number(0x18)),                  // DF  RST 18H
    op(M::RET, cond(C::PO)),                   // E0  RET PO
    op(M::POP, HL),                            // E1  POP HL
    op(M::JP, cond(C::PO), nn),                // E2  JP PO,nn
    op(M::EX, at(Reg::SP), HL),                // E3  EX (SP),HL
    op(M::CALL, cond(C::PO), nn),              // E4  CALL PO,nn
    op(M::PUSH, HL),                           // E5  PUSH HL
    alu(4, n),                                 // E6  AND n
    op(M::RST, number(0x20)),                  // E7  RST 20H
    op(M::RET, cond(C::PE)),                   // E8  RET PE
    op(M::JP, at(Reg::HL)),                    // E9  JP (HL)
    op(M::JP, cond(C::PE), nn),                // EA  JP PE,nn
    op(M::EX, reg16(Reg::DE), HL),             // EB  EX DE,HL
    op(M::CALL, cond(C::PE), nn),              // EC  CALL PE,nn
    prefix,                                    // ED  prefix
    alu(5, n),                                 // EE  XOR n
    op(M::RST, number(0x28)),                  // EF  RST 28H
    op(M::RET, cond(C::P)),                    // F0  RET P
    op(M::POP, reg16(Reg::AF)),                // F1  POP AF
    op(M::JP, cond(C::P), nn),                 // F2  JP P,nn
    op(M::DI),                                 // F3  DI
    op(M::CALL, cond(C::P), nn),               // F4  CALL P,nn
    op(M::PUSH, reg16(Reg::AF)),               // F5  PUSH AF
    alu(6, n),                                 // F6  OR n
    op(M::RST, number(0x30)),                  // F7  RST 30H
    op(M::RET, cond(C::M)),                    // F8  RET M
    op(M::LD, SP, HL),                         // F9  LD SP,HL
    op(M::JP, cond(C::M), nn),                 // FA  JP M,nn
    op(M::EI),                                 // FB  EI
    op(M::CALL, cond(C::M), nn),               // FC  CALL M,nn
    prefix,                                    // FD  prefix
    alu(7, n),                                 // FE  CP n
    op(M::RST, number(0x38)),                  // FF  RST 38H
}};

// ED 40-7F; every other ED opcode but the block instructions is raw.
constexpr std::array<Shape, 64> ed_block1 = {{
    op(M::IN, registers[0], C_port),           // 40  IN B,(C)
    op(M::OUT, C_port, registers[0]),          // 41  OUT (C),B
    op(M::SBC, HL, pairs[0]),                  // 42  SBC HL,BC
    op(M::LD, mem, pairs[0]),                  // 43  LD (nn),BC
    op(M::NEG),                                // 44  NEG
    op(M::RETN),                               // 45  RETN
    op(M::IM, number(0)),                      // 46  IM 0
    op(M::LD, reg8(Reg::I), A),                // 47  LD I,A
    op(M::IN, registers[1], C_port),           // 48  IN C,(C)
    op(M::OUT, C_port, registers[1]),          // 49  OUT (C),C
    op(M::ADC, HL, pairs[0]),                  // 4A  ADC HL,BC
    op(M::LD, pairs[0], mem),                  // 4B  LD BC,(nn)
    raw,                                       // 4C
    op(M::RETI),                               // 4D  RETI
    raw,                                       // 4E
    op(M::LD, reg8(Reg::R), A),                // 4F  LD R,A
    op(M::IN, registers[2], C_port),           // 50  IN D,(C)
    op(M::OUT, C_port, registers[2]),          // 51  OUT (C),D
    op(M::SBC, HL, pairs[1]),                  // 52  SBC HL,DE
    op(M::LD, mem, pairs[1]),                  // 53  LD (nn),DE
    raw,                                       // 54
    raw,                                       // 55
    op(M::IM, number(1)),                      // 56  IM 1
    op(M::LD, A, reg8(Reg::I)),                // 57  LD A,I
    op(M::IN, registers[3], C_port),           // 58  IN E,(C)
    op(M::OUT, C_port, registers[3]),          // 59  OUT (C),E
    op(M::ADC, HL, pairs[1]),                  // 5A  ADC HL,DE
    op(M::LD, pairs[1], mem),                  // 5B  LD DE,(nn)
    raw,                                       // 5C
    raw,                                       // 5D
    op(M::IM, number(2)),                      // 5E  IM 2
    op(M::LD, A, reg8(Reg::R)),                // 5F  LD A,R
    op(M::IN, registers[4], C_port),           // 60  IN H,(C)
    op(M::OUT, C_port, registers[4]),          // 61  OUT (C),H
    op(M::SBC, HL, HL),                        // 62  SBC HL,HL
    raw,                                       // 63  LD (nn),HL: its operand bytes are left in the stream
    raw,                                       // 64
    raw,                                       // 65
    raw,                                       // 66
    op(M::RRD),                                // 67  RRD
    op(M::IN, registers[5], C_port),           // 68  IN L,(C)
    op(M::OUT, C_port, registers[5]),          // 69  OUT (C),L
    op(M::ADC, HL, HL),                        // 6A  ADC HL,HL
    raw,                                       // 6B  LD HL,(nn): its operand bytes are left in the stream
    raw,                                       // 6C
    raw,                                       // 6D
    raw,                                       // 6E
    op(M::RLD),                                // 6F  RLD
    undocumented(M::IN, reg8(Reg::F), C_port), // 70  IN F,(C)
    raw,                                       // 71  OUT (C),0
    op(M::SBC, HL, SP),                        // 72  SBC HL,SP
    op(M::LD, mem, SP),                        // 73  LD (nn),SP
    raw,                                       // 74
    raw,                                       // 75
    raw,                                       // 76
    raw,                                       // 77
    op(M::IN, A, C_port),                      // 78  IN A,(C)
    op(M::OUT, C_port, A),                     // 79  OUT (C),A
    op(M::ADC, HL, SP),                        // 7A  ADC HL,SP
    op(M::LD, SP, mem),                        // 7B  LD SP,(nn)
    raw,                                       // 7C
    raw,                                       // 7D
    raw,                                       // 7E
    raw,                                       // 7F
}};

// The block instructions A0-BB, by oct_mid - 4 and oct_lo.
constexpr std::array<std::array<M, 4>, 4> block_instructions = {{
    {M::LDI, M::CPI, M::INI, M::OUTI},      // A0-A3
    {M::LDD, M::CPD, M::IND, M::OUTD},      // A8-AB
    {M::LDIR, M::CPIR, M::INIR, M::OTIR},   // B0-B3
    {M::LDDR, M::CPDR, M::INDR, M::OTDR},   // B8-BB
}};

struct IndexRow {
    std::uint8_t opcode;
    Shape shape;
};

constexpr OperandForm IXH = reg8(Reg::IXH);
constexpr OperandForm IXL = reg8(Reg::IXL);

constexpr std::array<IndexRow, 18> index_block0 = {{
    {0x09, op(M::ADD, IX, pairs[0])},          // 09  ADD IX,BC
    {0x19, op(M::ADD, IX, pairs[1])},          // 19  ADD IX,DE
    {0x21, op(M::LD, IX, nn)},                 // 21  LD IX,nn
    {0x22, op(M::LD, mem, IX)},                // 22  LD (nn),IX
    {0x23, op(M::INC, IX)},                    // 23  INC IX
    {0x24, undocumented(M::INC, IXH)},         // 24  INC IXH
    {0x25, undocumented(M::DEC, IXH)},         // 25  DEC IXH
    {0x26, undocumented(M::LD, IXH, n)},       // 26  LD IXH,n
    {0x29, op(M::ADD, IX, IX)},                // 29  ADD IX,IX
    {0x2A, op(M::LD, IX, mem)},                // 2A  LD IX,(nn)
    {0x2B, op(M::DEC, IX)},                    // 2B  DEC IX
    {0x2C, undocumented(M::INC, IXL)},         // 2C  INC IXL
    {0x2D, undocumented(M::DEC, IXL)},         // 2D  DEC IXL
    {0x2E, undocumented(M::LD, IXL, n)},       // 2E  LD IXL,n
    {0x34, op(M::INC, ixd)},                   // 34  INC (IX+d)
    {0x35, op(M::DEC, ixd)},                   // 35  DEC (IX+d)
    {0x36, op(M::LD, ixd, n)},                 // 36  LD (IX+d),n
    {0x39, op(M::ADD, IX, SP)},                // 39  ADD IX,SP
}};

constexpr std::array<IndexRow, 5> index_block3 = {{
    {0xE1, op(M::POP, IX)},                    // E1  POP IX
    {0xE3, op(M::EX, at(Reg::SP), IX)},        // E3  EX (SP),IX
    {0xE5, op(M::PUSH, IX)},                   // E5  PUSH IX
    {0xE9, op(M::JP, at(Reg::IX))},            // E9  JP (IX)
    {0xF9, op(M::LD, SP, IX)},                 // F9  LD SP,IX
}};

template <std::size_t size>
constexpr bool ordered(const std::array<IndexRow, size>& rows) {
    for (std::size_t i = 1; i < size; ++i) {
        if (rows[i - 1].opcode >= rows[i].opcode) return false;
    }
    return true;
}
static_assert(ordered(index_block0) && ordered(index_block3));

template <std::size_t size>
constexpr Shape row_of(const std::array<IndexRow, size>& rows, std::uint8_t opcode) {
    const auto row = std::find_if(rows.begin(), rows.end(), [opcode](const IndexRow& r) { return r.opcode == opcode; });
    return row == rows.end() ? raw : row->shape;
}

// Under an index prefix digits 4 and 5 name the halves of the index
// register; digit 6 is (IX+d).
constexpr std::array<OperandForm, 8> index_registers = {registers[0], registers[1], registers[2], registers[3],
                                                        IXH,          IXL,          ixd,          A};

constexpr bool names_half(int digit) { return digit == 4 || digit == 5; }

constexpr Shape main_shape(std::uint8_t b) {
    switch (oct_hi(b)) {
    case 0: return block0[b];
    case 1: return b == 0x76 ? op(M::HALT) : op(M::LD, registers[oct_mid(b)], registers[oct_lo(b)]);
    case 2: return alu(oct_mid(b), registers[oct_lo(b)]);
    default: return block3[b - 0xC0u];
    }
}

// 30-37, the undocumented shift that sets bit 0, is shown raw.
constexpr Shape cb_shape(std::uint8_t b) {
    const OperandForm operand = registers[oct_lo(b)];
    if (oct_hi(b) != 0) return op(bit_operations[oct_hi(b) - 1u], bit(oct_mid(b)), operand);
    return shifts[oct_mid(b)] == M::SLL ? raw : op(shifts[oct_mid(b)], operand);
}

constexpr Shape ed_shape(std::uint8_t b) {
    if (oct_hi(b) == 1) return ed_block1[b - 0x40u];
    if (oct_hi(b) == 2 && oct_mid(b) >= 4 && oct_lo(b) <= 3) return op(block_instructions[oct_mid(b) - 4u][oct_lo(b)]);
    return raw;
}

// 40-7F: LD between a register and (IX+d); a load on a half of the index
// register is undocumented; the loads the prefix does not change stay raw.
constexpr Shape index_load(std::uint8_t b) {
    const int to = oct_mid(b);
    const int from = oct_lo(b);
    if (from == 6 && to != 6) return op(M::LD, registers[to], ixd);
    if (to == 6 && from != 6) return op(M::LD, ixd, registers[from]);
    if (names_half(to) || names_half(from)) return undocumented(M::LD, index_registers[to], index_registers[from]);
    return raw;
}

// 80-BF: arithmetic on (IX+d), undocumented on a half of the index register.
constexpr Shape index_arithmetic(std::uint8_t b) {
    if (oct_lo(b) == 6) return alu(oct_mid(b), ixd);
    if (!names_half(oct_lo(b))) return raw;
    Shape shape = alu(oct_mid(b), index_registers[oct_lo(b)]);
    shape.undocumented = true;
    return shape;
}

constexpr Shape index_shape(std::uint8_t b) {
    switch (oct_hi(b)) {
    case 0: return row_of(index_block0, b);
    case 1: return index_load(b);
    case 2: return index_arithmetic(b);
    default: return b == 0xCB ? prefix : row_of(index_block3, b);
    }
}

// DD CB d op: the CB group's rules on (IX+d); an op without the memory
// operand (the forms that also copy the result into a register, the
// register aliases of BIT) stays raw. SLL (IX+d) is undocumented.
constexpr Shape index_cb_shape(std::uint8_t b) {
    if (oct_lo(b) != 6) return raw;
    if (oct_hi(b) != 0) return op(bit_operations[oct_hi(b) - 1u], bit(oct_mid(b)), ixd);
    const M m = shifts[oct_mid(b)];
    return m == M::SLL ? undocumented(m, ixd) : op(m, ixd);
}

constexpr Reg with_iy(Reg r) {
    switch (r) {
    case Reg::IX: return Reg::IY;
    case Reg::IXH: return Reg::IYH;
    case Reg::IXL: return Reg::IYL;
    default: return r;
    }
}

constexpr Shape with_iy(Shape shape) {
    for (OperandForm& form : shape.operands) form.fixed.reg = with_iy(form.fixed.reg);
    return shape;
}

constexpr Shape shape_by_rule(Group group, std::uint8_t opcode) {
    switch (group) {
    case Group::main: return main_shape(opcode);
    case Group::cb: return cb_shape(opcode);
    case Group::ed: return ed_shape(opcode);
    case Group::dd: return index_shape(opcode);
    case Group::fd: return with_iy(index_shape(opcode));
    case Group::ddcb: return index_cb_shape(opcode);
    case Group::fdcb: return with_iy(index_cb_shape(opcode));
    }
    return raw;
}

constexpr std::uint8_t operand_bytes(const Shape& shape) {
    std::uint8_t count = 0;
    for (const OperandForm& form : shape.operands) {
        if (form.slot == Slot::word) count += 2;
        if (form.slot == Slot::byte || form.slot == Slot::distance || form.slot == Slot::displacement) ++count;
    }
    return count;
}

constexpr ShapeTable all_shapes() {
    ShapeTable table{};
    for (const Group group : all_groups) {
        for (unsigned opcode = 0; opcode < 256; ++opcode) {
            Shape shape = shape_by_rule(group, static_cast<std::uint8_t>(opcode));
            shape.operand_bytes = operand_bytes(shape);
            table[static_cast<std::size_t>(group)][opcode] = shape;
        }
    }
    return table;
}

// A table with one entry per shape, in the order of shape_index: `make` of
// every shape.
template <typename Entry, typename Make>
constexpr std::array<Entry, shape_count> per_shape(Make make) {
    const ShapeTable shapes = all_shapes();
    std::array<Entry, shape_count> entries{};
    for (std::size_t group = 0; group < shapes.size(); ++group) {
        for (std::size_t opcode = 0; opcode < 256; ++opcode) entries[group * 256 + opcode] = make(shapes[group][opcode]);
    }
    return entries;
}

}  // namespace murke::opcode_rows
