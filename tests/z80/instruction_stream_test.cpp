// The instruction stream: cut-off instructions and -I.
#include <gtest/gtest.h>

#include "support/listing_case.hpp"
#include "support/run_helpers.hpp"

namespace murke::test {
namespace {

// A cut-off instruction shows the bytes read as a DB line.
INSTANTIATE_TEST_SUITE_P(CutOff, ListingTable, ::testing::Values(
    ListingCase{{0xC3, 0x05}, "\tDB\t0C3H,05H\n"},
    ListingCase{{0x22, 0x34}, "\tDB\t022H,034H\n"},
    ListingCase{{0x3E}, "\tDB\t03EH\n"},
    ListingCase{{0x18}, "\tDB\t018H\n"},
    ListingCase{{0xCB}, "\tDB\t0CBH\n"},
    ListingCase{{0xED}, "\tDB\t0EDH\n"},
    ListingCase{{0xDD}, "\tDB\t0DDH\n"},
    ListingCase{{0xFD}, "\tDB\t0FDH\n"},
    ListingCase{{0x00, 0xCD}, "\tNOP\n\tDB\t0CDH\n"},
    // A run-time call cut inside its inline operand keeps its call line whole.
    ListingCase{{0xCD, 0x4D, 0x01}, "\tCALL\t014DH\t;LDEI\n"},
    ListingCase{{0xCD, 0x4D, 0x01, 0x2C}, "\tCALL\t014DH\t;LDEI\n\tDB\t02CH\n"},
    ListingCase{{0xCD, 0x5C, 0x01}, "\tCALL\t015CH\t;SDEI\n"},
    ListingCase{{0xC4, 0x83, 0x01, 0x01}, "\tCALL\tNZ,0183H\t;LDLI\n\tDB\t01H\n"}));

// With -I the opcodes the 8080 lacks are bytes.
INSTANTIATE_TEST_SUITE_P(Only8080, ListingTable, ::testing::ValuesIn(with_options({
    ListingCase{{0x08}, "\tDB\t08H\n"},
    ListingCase{{0x18, 0x05}, "\tDB\t018H\n\tDEC\tB\n"},
    ListingCase{{0x10, 0x00}, "\tDB\t010H\n\tNOP\n"},
    ListingCase{{0xCB, 0x00}, "\t\tDB\t0CBH\n\tNOP\n"},
    ListingCase{{0xDD, 0x00}, "\tDB\t0DDH\n\tNOP\n"},
    ListingCase{{0xED, 0x00}, "\tDB\t0EDH\n\tNOP\n"},
    ListingCase{{0xFD, 0x00}, "\tDB\t0FDH\n\tNOP\n"},
    ListingCase{{0xD9}, "\tEXX\n"},
    ListingCase{{0xC3, 0x34, 0x12}, "\tJP\t01234H\n"}}, {"-I"})));

}  // namespace
}  // namespace murke::test
