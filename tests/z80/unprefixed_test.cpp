// Unprefixed opcodes: bytes in, exact listing lines out.
#include <gtest/gtest.h>

#include "support/listing_case.hpp"
#include "support/run_helpers.hpp"

namespace murke::test {
namespace {

using Case = ListingCase;

// Relative jumps print their distance from the opcode byte, which is the signed displacement plus
// the instruction's 2 bytes: 0FEH is -2 and gives $+0D, 080H is -128 and gives $-126D. The largest
// distance shown is 127, from 07DH; 07EH would make 128, so both bytes become a DB line and
// decoding goes on behind them. A call to a known run-time address gets its name as a comment,
// while 0005H gets none. Behind 014DH the inline word is read low byte first, 02CH 01H giving DW
// 300; behind 015CH it is a single byte. RST targets have two digits and no extra leading 0.
INSTANTIATE_TEST_SUITE_P(Unprefixed, ListingTable, ::testing::Values(
    Case{{0x00}, "\tNOP\n"},
    Case{{0x76}, "\tHALT\n"},
    Case{{0x70}, "\tLD\t(HL),B\n"},
    Case{{0x7E}, "\tLD\tA,(HL)\n"},
    Case{{0x36, 0x05}, "\tLD\t(HL),05H\n"},
    Case{{0xFE, 0x0A}, "\tCP\t0AH\n"},
    Case{{0xD3, 0xFF}, "\tOUT\t(0FFH),A\n"},
    Case{{0xDB, 0x10}, "\tIN\tA,(010H)\n"},
    Case{{0x96}, "\tSUB\t(HL)\n"},
    Case{{0xBF}, "\tCP\tA\n"},
    Case{{0x01, 0x34, 0x12}, "\tLD\tBC,01234H\n"},
    Case{{0x31, 0x05, 0x00}, "\tLD\tSP,0005H\n"},
    Case{{0x2A, 0x34, 0x12}, "\tLD\tHL,(01234H)\n"},
    Case{{0x22, 0x00, 0xC0}, "\tLD\t(0C000H),HL\n"},
    Case{{0x32, 0x01, 0x01}, "\tLD\t(0101H),A\n"},
    Case{{0x3A, 0x4D, 0x01}, "\tLD\tA,(014DH)\n"},
    Case{{0x09}, "\tADD\tHL,BC\n"},
    Case{{0x3B}, "\tDEC\tSP\n"},
    Case{{0x08}, "\tEX\tAF,AF'\n"},
    Case{{0x18, 0xFE}, "\tJR\t$+0D\n"},
    Case{{0x10, 0x80}, "\tDJNZ\t$-126D\n"},
    Case{{0x18, 0x7D}, "\tJR\t$+127D\n"},
    Case{{0x20, 0xFB}, "\tJR\tNZ,$-3D\n"},
    Case{{0x18, 0x7E}, "\tDB\t018H,07EH\n"},
    Case{{0x38, 0x7F, 0x00}, "\tDB\t038H,07FH\n\tNOP\n"},
    Case{{0xC0}, "\tRET\tNZ\n"},
    Case{{0xF8}, "\tRET\tM\n"},
    Case{{0xC9}, "\tRET\n"},
    Case{{0xE9}, "\tJP\t(HL)\n"},
    Case{{0xEA, 0x00, 0x80}, "\tJP\tPE,08000H\n"},
    Case{{0xCD, 0x05, 0x00}, "\tCALL\t0005H\n"},
    Case{{0xCD, 0x3F, 0x02}, "\tCALL\t023FH\t;SMUL\n"},
    Case{{0xCC, 0x0A, 0x03}, "\tCALL\tZ,030AH\t;ma1toh\n"},
    Case{{0xCD, 0x25, 0x03, 0xCD, 0x26, 0x03}, "\tCALL\t0325H\t;ma5toh\n\tCALL\t0326H\t;ma6toh\n"},
    Case{{0xCD, 0x4D, 0x01, 0x2C, 0x01}, "\tCALL\t014DH\t;LDEI\n\tDW\t300\n"},
    Case{{0xCD, 0x5C, 0x01, 0x04}, "\tCALL\t015CH\t;SDEI\n\tDB\t4\n"},
    Case{{0xC7}, "\tRST\t00H\n"},
    Case{{0xFF}, "\tRST\t38H\n"},
    Case{{0xE6, 0x0F}, "\tAND\t0FH\n"},
    Case{{0xCE, 0x01}, "\tADC\tA,01H\n"},
    Case{{0xD9}, "\tEXX\n"},
    Case{{0xEB}, "\tEX\tDE,HL\n"}));

}  // namespace
}  // namespace murke::test
