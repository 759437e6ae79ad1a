#include "support/sample_crl.hpp"

namespace murke::test {

namespace {

ModuleSpec sample_main() {
    // main() { printf("Hello from MURKE-x\n"); greet(); }, the string placed
    // in the code behind a jump, as the compiler does.
    Bytes code = with_jump_table(2, {
        0x21, 0x0F, 0x00,  // 09  LD HL,Z0000 (the text)
        0xC3, 0x23, 0x00,  // 0C  JP Z0001
    });
    const Bytes text = text_bytes("Hello from MURKE-x\n");
    code.insert(code.end(), text.begin(), text.end());  // 0F
    code.push_back(0x00);                                // 22
    code.insert(code.end(), {
        0xE5,              // 23  PUSH HL
        0xCD, 0x03, 0x00,  // 24  CALL PRINTF
        0xD1,              // 27  POP DE
        0xCD, 0x06, 0x00,  // 28  CALL GREET
        0xC9,              // 2B  RET
    });
    return {.needed = {"PRINTF", "GREET"}, .code = code, .relocations = {0x0A, 0x0D, 0x25, 0x29}};
}

ModuleSpec sample_greet() {
    // A hand-written routine: run-time calls, a relative loop, Z80 extras.
    const Bytes code = {
        0xCD, 0x0A, 0x03,        // 00  CALL ma1toh
        0x06, 0x03,              // 03  LD B,03H
        0x7E,                    // 05  LD A,(HL)
        0xFE, 0x0A,              // 06  CP 0AH
        0x28, 0x05,              // 08  JR Z,$+7D
        0xCD, 0x4D, 0x01,        // 0A  CALL LDEI
        0x2C, 0x01,              // 0D  DW 300
        0x10, 0xF4,              // 0F  DJNZ $-10D
        0xDD, 0xCB, 0x05, 0x7E,  // 11  BIT 7,(IX+5D)
        0xED, 0xB0,              // 15  LDIR
        0xC3, 0x00, 0x00,        // 17  JP Z0000
    };
    return {.code = code, .relocations = {0x18}};
}

}  // namespace

Bytes sample_crl() { return build_crl({{"MAIN", sample_main()}, {"GREET", sample_greet()}}); }

}  // namespace murke::test
