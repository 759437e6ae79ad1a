// CB and ED prefixed opcodes: bytes in, exact listing lines out.
#include <gtest/gtest.h>

#include "support/listing_case.hpp"
#include "support/run_helpers.hpp"

namespace murke::test {
namespace {

using Case = ListingCase;

// Bits 7-6 of the second byte choose between shifts, BIT, RES and SET; bits 5-3 give the kind of
// shift or the bit number, and bits 2-0 the operand in the order B, C, D, E, H, L, (HL), A. So
// 98H, binary 10 011 000, is RES 3,B. The first eight rows go through all eight shift codes. Code
// 6, here 36H, prints as a DB line of both bytes, and the NOP behind it shows that decoding
// resumes right after them.
INSTANTIATE_TEST_SUITE_P(CbMap, ListingTable, ::testing::Values(
    Case{{0xCB, 0x00}, "\tRLC\tB\n"},
    Case{{0xCB, 0x09}, "\tRRC\tC\n"},
    Case{{0xCB, 0x12}, "\tRL\tD\n"},
    Case{{0xCB, 0x1B}, "\tRR\tE\n"},
    Case{{0xCB, 0x24}, "\tSLA\tH\n"},
    Case{{0xCB, 0x2D}, "\tSRA\tL\n"},
    Case{{0xCB, 0x36, 0x00}, "\tDB\t0CBH,036H\n\tNOP\n"},
    Case{{0xCB, 0x3E}, "\tSRL\t(HL)\n"},
    Case{{0xCB, 0x46}, "\tBIT\t0,(HL)\n"},
    Case{{0xCB, 0x7F}, "\tBIT\t7,A\n"},
    Case{{0xCB, 0x98}, "\tRES\t3,B\n"},
    Case{{0xCB, 0xFF}, "\tSET\t7,A\n"}));

// Opcodes without an instruction here print as a DB line of the prefix and one byte, and decoding
// goes on behind them. ED 43 takes 34 12 as the address 1234H, but ED 63 does not, so the same two
// bytes become INC (HL) and LD (DE),A. Numbers get an extra 0 in front unless their first digit is
// 0 already: 1234 prints as 01234H, 0005 as 0005H, the byte 70 as 070H and 04 as 04H. Mnemonics
// such as NEG and LDI keep a tab behind them even without operands, while NOP has none, so the
// expected lines must keep that difference.
INSTANTIATE_TEST_SUITE_P(EdMap, ListingTable, ::testing::Values(
    Case{{0xED, 0x40}, "\tIN\tB,(C)\n"},
    Case{{0xED, 0x78}, "\tIN\tA,(C)\n"},
    Case{{0xED, 0x70}, "\tDB\t0EDH,070H\n\t;*IN\tF,(C)\t\n"},
    Case{{0xED, 0x71}, "\tDB\t0EDH,071H\n"},
    Case{{0xED, 0x69}, "\tOUT\t(C),L\n"},
    Case{{0xED, 0x42}, "\tSBC\tHL,BC\n"},
    Case{{0xED, 0x72}, "\tSBC\tHL,SP\n"},
    Case{{0xED, 0x4A}, "\tADC\tHL,BC\n"},
    Case{{0xED, 0x6A}, "\tADC\tHL,HL\n"},
    Case{{0xED, 0x43, 0x34, 0x12}, "\tLD\t(01234H),BC\n"},
    Case{{0xED, 0x4B, 0x00, 0xC0}, "\tLD\tBC,(0C000H)\n"},
    Case{{0xED, 0x53, 0x05, 0x00}, "\tLD\t(0005H),DE\n"},
    Case{{0xED, 0x5B, 0x3F, 0x02}, "\tLD\tDE,(023FH)\n"},
    Case{{0xED, 0x73, 0x4D, 0x01}, "\tLD\t(014DH),SP\n"},
    Case{{0xED, 0x7B, 0xFF, 0xFF}, "\tLD\tSP,(0FFFFH)\n"},
    Case{{0xED, 0x63, 0x34, 0x12}, "\tDB\t0EDH,063H\n\tINC\t(HL)\n\tLD\t(DE),A\n"},
    Case{{0xED, 0x6B, 0x00, 0x00}, "\tDB\t0EDH,06BH\n\tNOP\n\tNOP\n"},
    Case{{0xED, 0x44}, "\tNEG\t\n"},
    Case{{0xED, 0x4C}, "\tDB\t0EDH,04CH\n"},
    Case{{0xED, 0x45}, "\tRETN\t\n"},
    Case{{0xED, 0x4D}, "\tRETI\t\n"},
    Case{{0xED, 0x55}, "\tDB\t0EDH,055H\n"},
    Case{{0xED, 0x46}, "\tIM\t0\n"},
    Case{{0xED, 0x56}, "\tIM\t1\n"},
    Case{{0xED, 0x5E}, "\tIM\t2\n"},
    Case{{0xED, 0x4E}, "\tDB\t0EDH,04EH\n"},
    Case{{0xED, 0x47}, "\tLD\tI,A\n"},
    Case{{0xED, 0x4F}, "\tLD\tR,A\n"},
    Case{{0xED, 0x57}, "\tLD\tA,I\n"},
    Case{{0xED, 0x5F}, "\tLD\tA,R\n"},
    Case{{0xED, 0x67}, "\tRRD\t\n"},
    Case{{0xED, 0x6F}, "\tRLD\t\n"},
    Case{{0xED, 0x7F}, "\tDB\t0EDH,07FH\n"},
    Case{{0xED, 0xA0}, "\tLDI\t\n"},
    Case{{0xED, 0xA3}, "\tOUTI\t\n"},
    Case{{0xED, 0xA9}, "\tCPD\t\n"},
    Case{{0xED, 0xB2}, "\tINIR\t\n"},
    Case{{0xED, 0xB3}, "\tOTIR\t\n"},
    Case{{0xED, 0xB8}, "\tLDDR\t\n"},
    Case{{0xED, 0xBB}, "\tOTDR\t\n"},
    Case{{0xED, 0xA4}, "\tDB\t0EDH,0A4H\n"},
    Case{{0xED, 0xBC}, "\tDB\t0EDH,0BCH\n"},
    Case{{0xED, 0x00}, "\tDB\t0EDH,00H\n"},
    Case{{0xED, 0x04}, "\tDB\t0EDH,04H\n"},
    Case{{0xED, 0xFF}, "\tDB\t0EDH,0FFH\n"}));

// A cut-off instruction shows the bytes read so far, then the function ends.
INSTANTIATE_TEST_SUITE_P(CutOff, ListingTable, ::testing::Values(
    Case{{0xCB}, "\tDB\t0CBH\n"},
    Case{{0xED}, "\tDB\t0EDH\n"},
    Case{{0xED, 0x43}, "\tDB\t0EDH,043H\n"},
    Case{{0xED, 0x43, 0x05}, "\tDB\t0EDH,043H,05H\n"},
    Case{{0x00, 0xED, 0x7B, 0x05}, "\tNOP\n\tDB\t0EDH,07BH,05H\n"}));

// A label on the bytes that a prefix's guard covers makes the prefix a DB
// line of its own: one byte behind CB, three behind ED, whatever the opcode
// turns out to be. Each code ends in LD HL,Z0000, whose word gives the label.
INSTANTIATE_TEST_SUITE_P(LabelGuard, ListingTable, ::testing::Values(
    Case{.code = {0xCB, 0x00, 0x00, 0x21, 0x01, 0x00},
         .lines = "\tDB\t0CBH\nZ0000:\tNOP\n\tNOP\n\tLD\tHL,Z0000\n",
         .relocations = {4}},
    Case{.code = {0xCB, 0x00, 0x00, 0x21, 0x02, 0x00},
         .lines = "\tRLC\tB\nZ0000:\tNOP\n\tLD\tHL,Z0000\n",
         .relocations = {4}},
    Case{.code = {0xED, 0x44, 0x00, 0x00, 0x00, 0x21, 0x01, 0x00},
         .lines = "\tDB\t0EDH\nZ0000:\tLD\tB,H\n\tNOP\n\tNOP\n\tNOP\n\tLD\tHL,Z0000\n",
         .relocations = {6}},
    Case{.code = {0xED, 0x44, 0x00, 0x00, 0x00, 0x21, 0x03, 0x00},
         .lines = "\tDB\t0EDH\n\tLD\tB,H\n\tNOP\nZ0000:\tNOP\n\tNOP\n\tLD\tHL,Z0000\n",
         .relocations = {6}},
    Case{.code = {0xED, 0x44, 0x00, 0x00, 0x00, 0x21, 0x04, 0x00},
         .lines = "\tNEG\t\n\tNOP\n\tNOP\nZ0000:\tNOP\n\tLD\tHL,Z0000\n",
         .relocations = {6}}));

// The address of ED 43 as a relocated word: an external's name, or a label.
TEST(EdRelocated, ExternalAndLabel) {
    // The jump table for one name fills bytes 0 to 5, so ED is at 6, 43H at 7 and the word at 8,
    // one byte later than in an unprefixed LD. Its value 3 is the table entry of external 1.
    EXPECT_EQ(listing_of(ModuleSpec{.needed = {"PUTS"},
                                    .code = with_jump_table(1, {0xED, 0x43, 0x03, 0x00}),
                                    .relocations = {8}}),
              "\tLD\t(PUTS),BC\n");
    // Without needed names the word 4 is a place in the code: the NOP right behind the four-byte
    // instruction, which therefore gets the label.
    EXPECT_EQ(listing_of(ModuleSpec{.code = {0xED, 0x43, 0x04, 0x00, 0x00}, .relocations = {2}}),
              "\tLD\t(Z0000),BC\nZ0000:\tNOP\n");
}

}  // namespace
}  // namespace murke::test
