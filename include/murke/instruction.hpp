// One Z80 instruction as data: what the decoder returns, what the printer
// turns into listing text and what the encoder turns back into bytes. An
// assembler builds the same record from the text of a line: each operand
// kind has one written form, the one print_instruction gives it:
//
//     reg8          A  IXH  I            reg16        HL  AF'  IY
//     reg_indirect  (HL)  (C)  (IX)      indexed      (IX+5D)  (IY-128D)
//     immediate     05H  0005H  Z0001  PRINTF  (RST 38H, IM 1)
//     memory        (01234H)  (Z0002)    port         (0FEH)
//     condition     NZ  PO  M            relative     $+5D  $-126D
//     bit           7
//
// C is both a register and a condition: the encoder takes reg8 C where a
// condition stands. An immediate's width comes from the form the encoder
// chooses, not from the operand.
//
// Ownership: an Instruction is a plain value. Its only reference is
// Operand::symbol, a view of a name that the caller (or the Function that
// was decoded) keeps alive. Errors: encode_instruction answers an error
// instead of throwing; the printers throw only std::bad_alloc. Thread
// safety: every function here works on its arguments alone.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace murke {

enum class Mnemonic : std::uint8_t {
    ADC, ADD, AND, BIT, CALL, CCF, CP, CPD, CPDR, CPI, CPIR, CPL, DAA, DEC, DI, DJNZ, EI, EX, EXX,
    HALT, IM, IN, INC, IND, INDR, INI, INIR, JP, JR, LD, LDD, LDDR, LDI, LDIR, NEG, NOP, OR, OTDR,
    OTIR, OUT, OUTD, OUTI, POP, PUSH, RES, RET, RETI, RETN, RL, RLA, RLC, RLCA, RLD, RR, RRA, RRC,
    RRCA, RRD, RST, SBC, SCF, SET, SLA, SLL, SRA, SRL, SUB, XOR,
};
inline constexpr std::size_t mnemonic_count = static_cast<std::size_t>(Mnemonic::XOR) + 1;

inline constexpr std::array<std::string_view, mnemonic_count> mnemonic_names = {
    "ADC", "ADD", "AND", "BIT", "CALL", "CCF", "CP", "CPD", "CPDR", "CPI", "CPIR", "CPL", "DAA", "DEC", "DI",
    "DJNZ", "EI", "EX", "EXX", "HALT", "IM", "IN", "INC", "IND", "INDR", "INI", "INIR", "JP", "JR", "LD",
    "LDD", "LDDR", "LDI", "LDIR", "NEG", "NOP", "OR", "OTDR", "OTIR", "OUT", "OUTD", "OUTI", "POP", "PUSH",
    "RES", "RET", "RETI", "RETN", "RL", "RLA", "RLC", "RLCA", "RLD", "RR", "RRA", "RRC", "RRCA", "RRD",
    "RST", "SBC", "SCF", "SET", "SLA", "SLL", "SRA", "SRL", "SUB", "XOR",
};
static_assert(mnemonic_names.back() == "XOR", "one name per mnemonic");

// The upper-case name ("LD"), and the mnemonic of a name in any case.
constexpr std::string_view mnemonic_name(Mnemonic m) { return mnemonic_names[static_cast<std::size_t>(m)]; }
std::optional<Mnemonic> find_mnemonic(std::string_view name);

// 8-bit registers (F only in the undocumented IN F,(C)), then 16-bit ones.
enum class Reg : std::uint8_t {
    B, C, D, E, H, L, A, F, I, R, IXH, IXL, IYH, IYL,
    BC, DE, HL, SP, AF, AF_alt, IX, IY,
};
inline constexpr std::array<std::string_view, 22> register_names = {
    "B", "C", "D", "E", "H", "L", "A", "F", "I", "R", "IXH", "IXL", "IYH", "IYL",
    "BC", "DE", "HL", "SP", "AF", "AF'", "IX", "IY",
};
static_assert(register_names.size() == static_cast<std::size_t>(Reg::IY) + 1);

constexpr std::string_view register_name(Reg r) { return register_names[static_cast<std::size_t>(r)]; }

enum class Condition : std::uint8_t { NZ, Z, NC, C, PO, PE, P, M };
inline constexpr std::array<std::string_view, 8> condition_names = {"NZ", "Z", "NC", "C", "PO", "PE", "P", "M"};
constexpr std::string_view condition_name(Condition c) { return condition_names[static_cast<std::size_t>(c)]; }

enum class OperandKind : std::uint8_t {
    none,
    reg8,          // A B C D E H L I R IXH IXL IYH IYL
    reg16,         // BC DE HL SP AF AF' IX IY
    reg_indirect,  // (HL) (BC) (DE) (SP) (C) (IX) (IY)
    indexed,       // (IX+d) (IY+d): reg and displacement
    immediate,     // a number or a symbol: value, and referent for a word
    memory,        // (nn): value and referent
    port,          // (n): value
    condition,     // NZ Z NC C PO PE P M
    relative,      // the target address of JR and DJNZ, in value
    bit,           // the bit number of BIT, RES, SET, in value
};

// What a 16-bit word stands for.
enum class Referent : std::uint8_t {
    number,    // a plain number
    label,     // label number `number` of the function (Z0001)
    external,  // external function `number` (from 1) of the jump table; its name in `symbol`
    runtime,   // a routine of the run-time package; its name in `symbol`
};

struct Operand {
    OperandKind kind = OperandKind::none;
    Reg reg = Reg::A;
    Condition condition = Condition::NZ;
    bool word = false;  // an immediate of 16 bits (chosen by the encoder's form, shown by the printer)
    std::int8_t displacement = 0;
    Referent referent = Referent::number;
    std::uint16_t value = 0;
    std::uint16_t number = 0;
    std::string_view symbol = {};
};

// The data that follows a call of some run-time routines in the code.
enum class InlineData : std::uint8_t { none, word, byte };

enum class DecodeStatus : std::uint8_t {
    decoded,  // an instruction
    raw,      // bytes that are shown as a DB line
    cut_off,  // the end of the code came inside the instruction (or its inline data)
};

// The small fields come first, packed into 16 bytes, and the operands
// after them: a decoder copies the record for every instruction.
struct Instruction {
    DecodeStatus status = DecodeStatus::decoded;
    Mnemonic mnemonic = Mnemonic::NOP;
    bool undocumented = false;                  // shown as DB bytes with a ";*" comment line
    std::uint8_t length = 0;                    // bytes taken from the code, inline data included
    std::uint8_t byte_count = 0;                // bytes of the instruction itself, in `bytes`
    InlineData inline_kind = InlineData::none;  // behind a run-time routine's call
    std::uint8_t inline_count = 0;              // inline bytes present (fewer when cut off)
    std::uint16_t address = 0;                  // offset of the first byte in the code
    std::uint16_t inline_value = 0;
    std::array<std::uint8_t, 4> bytes{};
    std::array<Operand, 2> operands{};  // kind none after the last
};

// Listing text choices that are no part of the instruction itself.
struct PrintOptions {
    bool only_8080 = false;  // -I: a lone CBH byte line carries a tab of its own
};

// The listing text of one instruction, without the leading tab or the line
// feed ("LD\tA,05H"); inline data and raw four-byte groups take further lines.
std::string print_instruction(const Instruction& insn, const PrintOptions& options = {});
// The same text appended to `out`.
void print_instruction(const Instruction& insn, const PrintOptions& options, std::string& out);

struct Encoded {
    std::array<std::uint8_t, 4> bytes{};
    std::uint8_t length = 0;
    // Offsets within `bytes` of a 16-bit word operand, where a relocation goes.
    std::optional<std::uint8_t> word_position;
};

struct EncodeError {
    std::string message;
};

// The bytes of `insn`, chosen from the opcode tables by its mnemonic and the
// kinds of its operands; a raw or cut-off instruction gives its bytes. For
// JR and DJNZ, `address` is the instruction's own and operand value the
// target. The inline data of a run-time call is not included.
struct EncodeResult {
    std::optional<Encoded> encoded;
    EncodeError error;
};
EncodeResult encode_instruction(const Instruction& insn);

}  // namespace murke
