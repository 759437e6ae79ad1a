// DD and FD prefixed opcodes, DD CB and FD CB included: bytes in, exact
// listing lines out.
#include <gtest/gtest.h>

#include "support/listing_case.hpp"
#include "support/run_helpers.hpp"

namespace murke::test {
namespace {

using Case = ListingCase;

INSTANTIATE_TEST_SUITE_P(IndexRows, ListingTable, ::testing::Values(
    Case{{0xDD, 0x09}, "\tADD\tIX,BC\n"},
    Case{{0xFD, 0x19}, "\tADD\tIY,DE\n"},
    Case{{0xFD, 0x29}, "\tADD\tIY,IY\n"},
    Case{{0xDD, 0x39}, "\tADD\tIX,SP\n"},
    Case{{0xDD, 0x21, 0x34, 0x12}, "\tLD\tIX,01234H\n"},
    Case{{0xFD, 0x22, 0x05, 0x00}, "\tLD\t(0005H),IY\n"},
    Case{{0xFD, 0x2A, 0x00, 0xC0}, "\tLD\tIY,(0C000H)\n"},
    Case{{0xDD, 0x23}, "\tINC\tIX\n"},
    Case{{0xFD, 0x2B}, "\tDEC\tIY\n"},
    Case{{0xDD, 0x24}, "\tDB\t0DDH,024H\n\t;*INC\tIXH\t\n"},
    Case{{0xFD, 0x2D}, "\tDB\t0FDH,02DH\n\t;*DEC\tIYL\t\n"},
    Case{{0xDD, 0x26, 0x0A}, "\tDB\t0DDH,026H,0AH\n\t;*LD\tIXH,0 aH\n"},
    Case{{0xFD, 0x2E, 0x3F}, "\tDB\t0FDH,02EH,03FH\n\t;*LD\tIYL,03fH\n"},
    Case{{0xFD, 0x34, 0x00}, "\tINC\t(IY+0D)\n"},
    Case{{0xDD, 0x35, 0x05}, "\tDEC\t(IX+5D)\n"},
    Case{{0xDD, 0x36, 0xFF, 0x0C}, "\tLD\t(IX-1D),0CH\n"},
    Case{{0xDD, 0x01, 0x00, 0x00}, "\tDB\t0DDH,01H\n\tNOP\n\tNOP\n"},
    Case{{0xDD, 0xE1}, "\tPOP\tIX\n"},
    Case{{0xFD, 0xE3}, "\tEX\t(SP),IY\n"},
    Case{{0xDD, 0xE5}, "\tPUSH\tIX\n"},
    Case{{0xDD, 0xE9}, "\tJP\t(IX)\n"},
    Case{{0xFD, 0xF9}, "\tLD\tSP,IY\n"},
    Case{{0xFD, 0xCD, 0x34, 0x12}, "\tDB\t0FDH,0CDH\n\tINC\t(HL)\n\tLD\t(DE),A\n"}));

INSTANTIATE_TEST_SUITE_P(IndexLoadsAndArithmetic, ListingTable, ::testing::Values(
    Case{{0xDD, 0x7E, 0xFE}, "\tLD\tA,(IX-2D)\n"},
    Case{{0xDD, 0x66, 0x01}, "\tLD\tH,(IX+1D)\n"},
    Case{{0xFD, 0x70, 0x7F}, "\tLD\t(IY+127D),B\n"},
    Case{{0xDD, 0x75, 0x80}, "\tLD\t(IX-128D),L\n"},
    Case{{0xFD, 0x65}, "\tDB\t0FDH,065H\n\t;*LD\tIYH,IYL\t\n"},
    Case{{0xDD, 0x67}, "\tDB\t0DDH,067H\n\t;*LD\tIXH,A\t\n"},
    Case{{0xDD, 0x7C}, "\tDB\t0DDH,07CH\n\t;*LD\tA,IXH\t\n"},
    Case{{0xFD, 0x45}, "\tDB\t0FDH,045H\n\t;*LD\tB,IYL\t\n"},
    Case{{0xDD, 0x41, 0x00}, "\tDB\t0DDH,041H\n\tNOP\n"},
    Case{{0xDD, 0x76, 0x00}, "\tDB\t0DDH,076H\n\tNOP\n"},
    Case{{0xDD, 0x86, 0x80}, "\tADD\tA,(IX-128D)\n"},
    Case{{0xFD, 0x96, 0x01}, "\tSUB\t(IY+1D)\n"},
    Case{{0xDD, 0xBE, 0x00}, "\tCP\t(IX+0D)\n"},
    Case{{0xDD, 0x84}, "\tDB\t0DDH,084H\n\t;*ADD\tA,IXH\t\n"},
    Case{{0xFD, 0xB5}, "\tDB\t0FDH,0B5H\n\t;*OR\tIYL\t\n"},
    Case{{0xDD, 0x80, 0x00}, "\tDB\t0DDH,080H\n\tNOP\n"}));

INSTANTIATE_TEST_SUITE_P(IndexIndexCb, ListingTable, ::testing::Values(
    Case{{0xDD, 0xCB, 0x80, 0x06}, "\tRLC\t(IX-128D)\n"},
    Case{{0xFD, 0xCB, 0x05, 0x0E}, "\tRRC\t(IY+5D)\n"},
    Case{{0xDD, 0xCB, 0x01, 0x16}, "\tRL\t(IX+1D)\n"},
    Case{{0xDD, 0xCB, 0x01, 0x1E}, "\tRR\t(IX+1D)\n"},
    Case{{0xDD, 0xCB, 0x01, 0x26}, "\tSLA\t(IX+1D)\n"},
    Case{{0xDD, 0xCB, 0x01, 0x2E}, "\tSRA\t(IX+1D)\n"},
    Case{{0xDD, 0xCB, 0x01, 0x3E}, "\tSRL\t(IX+1D)\n"},
    Case{{0xDD, 0xCB, 0xFE, 0x36}, "\tDB\t0DDH,0CBH,0FEH,036H\n\t;*SLL\t(IX-2D)\n"},
    Case{{0xFD, 0xCB, 0x05, 0x36}, "\tDB\t0FDH,0CBH,05H,036H\n\t;*SLL\t(IY+5D)\n"},
    Case{{0xDD, 0xCB, 0x05, 0x46}, "\tBIT\t0,(IX+5D)\n"},
    Case{{0xFD, 0xCB, 0x7F, 0x8E}, "\tRES\t1,(IY+127D)\n"},
    Case{{0xDD, 0xCB, 0x00, 0xFE}, "\tSET\t7,(IX+0D)\n"},
    Case{{0xDD, 0xCB, 0x05, 0x00}, "\tDB\t0DDH,0CBH\nDB\t05H,00H\n"},
    Case{{0xFD, 0xCB, 0xFE, 0x47}, "\tDB\t0FDH,0CBH\nDB\t0FEH,047H\n"}));

// A cut-off instruction shows the bytes read so far, then the function ends.
INSTANTIATE_TEST_SUITE_P(IndexCutOff, ListingTable, ::testing::Values(
    Case{{0xDD}, "\tDB\t0DDH\n"},
    Case{{0xFD, 0x36}, "\tDB\t0FDH,036H\n"},
    Case{{0xDD, 0x36, 0x05}, "\tDB\t0DDH,036H,05H\n"},
    Case{{0xDD, 0x21, 0x34}, "\tDB\t0DDH,021H,034H\n"},
    Case{{0xDD, 0x26}, "\tDB\t0DDH,026H\n"},
    Case{{0xDD, 0x7E}, "\tDB\t0DDH,07EH\n"},
    Case{{0xDD, 0xCB}, "\tDB\t0DDH,0CBH\n"},
    Case{{0xFD, 0xCB, 0x05}, "\tDB\t0FDH,0CBH,05H\n"}));

// The word of LD IX,nn, LD (nn),IX and LD IX,(nn), relocated at byte 3:
// an external's name (never renamed for the prefix), else a label.
TEST(IndexRelocated, WordOperandNamesExternalOrLabel) {
    const std::vector<std::string> needed = {"ALPHA", "MIX"};
    const auto external = [&](std::uint8_t prefix, std::uint8_t op) {
        return listing_of(ModuleSpec{.needed = needed,
                                     .code = with_jump_table(2, {prefix, op, 0x06, 0x00}),
                                     .relocations = {11}});
    };
    EXPECT_EQ(external(0xFD, 0x21), "\tLD\tIY,MIX\n");
    EXPECT_EQ(external(0xDD, 0x22), "\tLD\t(MIX),IX\n");
    EXPECT_EQ(external(0xFD, 0x2A), "\tLD\tIY,(MIX)\n");

    const auto label = [](std::uint8_t prefix, std::uint8_t op) {
        return listing_of(ModuleSpec{.code = {prefix, op, 0x04, 0x00, 0x00}, .relocations = {2}});
    };
    EXPECT_EQ(label(0xDD, 0x21), "\tLD\tIX,Z0000\nZ0000:\tNOP\n");
    EXPECT_EQ(label(0xFD, 0x22), "\tLD\t(Z0000),IY\nZ0000:\tNOP\n");
    EXPECT_EQ(label(0xDD, 0x2A), "\tLD\tIX,(Z0000)\nZ0000:\tNOP\n");
}

// Each relocated word is consumed once, in list order: the second operand
// finds its own entry after the first has taken the label.
TEST(IndexRelocated, ConsumesEntriesInOrder) {
    EXPECT_EQ(listing_of(ModuleSpec{.code = {0xDD, 0x21, 0x08, 0x00, 0xFD, 0x2A, 0x08, 0x00, 0x00},
                                    .relocations = {2, 6}}),
              "\tLD\tIX,Z0000\n\tLD\tIY,(Z0000)\nZ0000:\tNOP\n");
}

// A label on byte 4 of a DD instruction: the prefix alone is a DB line and
// decoding resumes at byte 2, so the label starts a line of its own.
TEST(IndexLabel, LabelInsideOperandKeepsPrefixAlone) {
    EXPECT_EQ(listing_of(ModuleSpec{.code = {0xDD, 0x21, 0x34, 0x12, 0x21, 0x03, 0x00}, .relocations = {5}}),
              "\tDB\t0DDH\n\tDB\t021H\n\tINC\t(HL)\nZ0000:\tLD\t(DE),A\n\tLD\tHL,Z0000\n");
}

}  // namespace
}  // namespace murke::test
