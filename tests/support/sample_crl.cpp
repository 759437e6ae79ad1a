#include "support/sample_crl.hpp"

namespace murke::test {

namespace {

ModuleSpec sample_main() {
    // main() { printf("Hello from MURKE-x\n"); greet(); }
    Bytes code = with_jump_table(2, {
        0x21, 0x1B, 0x00,  // 09  LD HL,Z0000 (the text)
        0xE5,              // 0C  PUSH HL
        0xCD, 0x03, 0x00,  // 0D  CALL PRINTF
        0xD1,              // 10  POP DE
        0xCD, 0x06, 0x00,  // 11  CALL GREET
        0x21, 0x00, 0x00,  // 14  LD HL,0000H
        0xC3, 0x1A, 0x00,  // 17  JP Z0001
        0xC9,              // 1A  RET
    });
    const Bytes text = text_bytes("Hello from MURKE-x\n");
    code.insert(code.end(), text.begin(), text.end());
    code.push_back(0x00);
    return {.needed = {"PRINTF", "GREET"}, .code = code, .relocations = {0x0A, 0x0E, 0x12, 0x18}};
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
