// The whole Z80 opcode space as test cases, decoded by MURKE-x and by a real
// disassembler (binutils' objdump), both brought to one text form.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/crl_builder.hpp"

namespace murke::test {

// One opcode with its operand bytes: `lead` (the prefix bytes, and the
// displacement of DD CB / FD CB; or a jump's opcode), the byte that varies
// (the opcode; or the jump's displacement), then the operands 0FEH 12H.
struct OpcodeCase {
    Bytes lead;
    std::uint8_t last;
    Bytes bytes;  // lead, last and operands, as decoded
};

// Every unprefixed byte, every byte after CB, ED, DD and FD, and every final
// byte of DD CB d and FD CB d: 7 x 256 cases.
std::vector<OpcodeCase> opcode_space();
// The relative jumps at the distances the opcode space does not reach:
// every displacement of JR, and those around +128 of DJNZ and JR cc.
std::vector<OpcodeCase> relative_distances();

// One instruction in a common text form: lower case, one blank after the
// mnemonic, no blanks in the operands, numbers as 0x.. in hexadecimal or as
// signed decimal displacements, relative targets as $+n / $-n from the
// instruction's first byte, "db" for raw bytes. A raw line keeps its bytes.
struct Decoded {
    std::string text;
    Bytes raw;            // the bytes of a "db" line (all its lines), else empty
    std::string comment;  // MURKE-x only: the ";*" line that names an undocumented instruction
    Bytes bytes;          // objdump only: the bytes the instruction takes
};

// The first instruction of MURKE-x's listing of `c.bytes` (with `options`).
Decoded murke_decoding(const OpcodeCase& c, const std::vector<std::string>& options = {});

// Where case i lies in objdump's input: far enough from the next one, with
// NOPs between, that each case starts an instruction whatever the one before took.
inline constexpr std::size_t case_address(std::size_t i) { return i * 16; }

// objdump's decoding of the first instruction of each case, from one run
// over a file that holds them all. Empty when objdump fails.
std::vector<Decoded> objdump_decodings(const std::vector<OpcodeCase>& cases, const std::string& objdump,
                                       const std::string& directory);

// "dd cb fe 36" style, for messages.
std::string spaced_hex(const Bytes& bytes);

}  // namespace murke::test
