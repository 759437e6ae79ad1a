// Relocation labels: numbering, definitions, labels inside operands.
#include <gtest/gtest.h>

#include "support/run_helpers.hpp"

namespace murke::test {
namespace {

TEST(Labels, NumberedByFirstOccurrenceAndSharedForEqualTargets) {
    // LD HL,0040H / 0010H / 0040H / 0020H, relocated; NOPs up to 40H.
    Bytes code = {0x21, 0x40, 0x00, 0x21, 0x10, 0x00, 0x21, 0x40, 0x00, 0x21, 0x20, 0x00};
    code.resize(0x41, 0x00);
    const std::string listing = listing_of(ModuleSpec{.code = code, .relocations = {1, 4, 7, 10}});
    EXPECT_EQ(listing.substr(0, 52), "\tLD\tHL,Z0000\n\tLD\tHL,Z0001\n\tLD\tHL,Z0000\n\tLD\tHL,Z0002\n");
    EXPECT_NE(listing.find("Z0001:\tNOP\n"), std::string::npos);
    EXPECT_NE(listing.find("Z0002:\tNOP\n"), std::string::npos);
    EXPECT_EQ(listing.substr(listing.size() - 11), "Z0000:\tNOP\n");
    EXPECT_EQ(listing.find("Z0000:"), listing.rfind("Z0000:"));
}

TEST(Labels, TargetsNeverReachedGetNoDefinition) {
    // Targets 0 (inside the jump table), 0AH (= code_length) and 0EH (past it).
    const ModuleSpec m = {.needed = {"X"}, .code = {0xC3, 0, 0, 0xC3, 0, 0, 0x21, 0x00, 0x00, 0x00},
                          .relocations = {7}};
    EXPECT_EQ(listing_of(m), "\tLD\tHL,Z0000\n\tNOP\n");
    const ModuleSpec at_end = {.code = {0x21, 0x04, 0x00, 0x00}, .relocations = {1}};
    EXPECT_EQ(listing_of(at_end), "\tLD\tHL,Z0000\n\tNOP\n");
    const ModuleSpec past_end = {.code = {0x21, 0x0E, 0x00}, .relocations = {1}};
    EXPECT_EQ(listing_of(past_end), "\tLD\tHL,Z0000\n");
}

TEST(Labels, LabelInsideAnOperandTurnsByteOneIntoADbLine) {
    // JP 0005H whose byte 3 carries label 0: DB 0C3H, then DEC B, then the label.
    const ModuleSpec jp = {.code = {0xC3, 0x05, 0x00, 0x21, 0x02, 0x00}, .relocations = {4}};
    EXPECT_EQ(listing_of(jp), "\tDB\t0C3H\n\tDEC\tB\nZ0000:\tNOP\n\tLD\tHL,Z0000\n");
    // A label on byte 2 of LD A,05H.
    const ModuleSpec ld = {.code = {0x3E, 0x05, 0x21, 0x01, 0x00}, .relocations = {3}};
    EXPECT_EQ(listing_of(ld), "\tDB\t03EH\nZ0000:\tDEC\tB\n\tLD\tHL,Z0000\n");
    // A label on byte 1 is simply defined in front of the instruction.
    const ModuleSpec first = {.code = {0x3E, 0x05, 0x21, 0x00, 0x00}, .relocations = {3}};
    EXPECT_EQ(listing_of(first), "Z0000:\tLD\tA,05H\n\tLD\tHL,Z0000\n");
    // A label on byte 4 behind a DD prefix.
    const ModuleSpec dd = {.code = {0xDD, 0x21, 0x34, 0x12, 0x21, 0x03, 0x00}, .relocations = {5}};
    const std::string listing = listing_of(dd);
    EXPECT_EQ(listing.substr(0, 9), "\tDB\t0DDH\n");
    EXPECT_NE(listing.find("Z0000:\t"), std::string::npos);
}

TEST(Labels, LabelOnByteOneOfACutOffInstruction) {
    const ModuleSpec m = {.code = {0x21, 0x03, 0x00, 0xC3, 0x05}, .relocations = {1}};
    EXPECT_EQ(listing_of(m), "\tLD\tHL,Z0000\nZ0000:\tDB\t0C3H,05H\n");
}

}  // namespace
}  // namespace murke::test
