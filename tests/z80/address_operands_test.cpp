// 16-bit operands: externals, labels, run-time routines, hexadecimal.
#include <gtest/gtest.h>

#include "support/run_helpers.hpp"

namespace murke::test {
namespace {

// A module with two needed functions and `code` behind its jump table (at 09H).
ModuleSpec two_externals(const Bytes& code, std::vector<std::uint16_t> relocations) {
    // Relocation offsets count from the start of the jump table, not of `code`. The opcode at 09H
    // has its word at 0AH, and a second three-byte instruction has its word at 0DH.
    return {.needed = {"PUTS", "EXIT"}, .code = with_jump_table(2, code), .relocations = std::move(relocations)};
}

// With two needed names, the relocated words 3 and 6 stand for the jump table's entries and print
// as PUTS and EXIT. The words 0, 09H and 0CH lie outside those entries and print as labels.
TEST(AddressOperands, RelocatedWordsNameExternalsOrLabels) {
    // JP 0006H relocated: external 2. CALL 0003H relocated: external 1.
    EXPECT_EQ(listing_of(two_externals({0xC3, 0x06, 0x00, 0xCD, 0x03, 0x00}, {0x0A, 0x0D})),
              "\tJP\tEXIT\n\tCALL\tPUTS\n");
    // 3 * (count + 1) = 09H and 0 are labels; the first label printed may be Z0001.
    EXPECT_EQ(listing_of(two_externals({0x21, 0x03, 0x00, 0x21, 0x09, 0x00, 0x01, 0x00, 0x00}, {0x0A, 0x0D, 0x10})),
              "Z0001:\tLD\tHL,PUTS\n\tLD\tHL,Z0001\n\tLD\tBC,Z0002\n");
    // LD (nn),A and LD HL,(nn) with relocated words.
    EXPECT_EQ(listing_of(two_externals({0x32, 0x06, 0x00, 0x2A, 0x0C, 0x00}, {0x0A, 0x0D})),
              "\tLD\t(EXIT),A\nZ0001:\tLD\tHL,(Z0001)\n");
}

TEST(AddressOperands, WithoutExternalsEveryRelocatedWordIsALabel) {
    // The JP takes bytes 0 to 2, so the word 3 points at the NOP. With one needed function the
    // same word would name external 1.
    EXPECT_EQ(listing_of(ModuleSpec{.code = {0xC3, 0x03, 0x00, 0x00}, .relocations = {1}}),
              "\tJP\tZ0000\nZ0000:\tNOP\n");
}

TEST(AddressOperands, RelocatedTargetIsNeverARuntimeRoutine) {
    // 024DH is origin + 14DH (DEI inline word) but relocated: a label.
    Bytes code = {0xCD, 0x4D, 0x02};
    // The target lies far behind the three bytes of code, so no line carries the label and it
    // shows only as the operand.
    EXPECT_EQ(listing_of(ModuleSpec{.code = code, .relocations = {1}}), "\tCALL\tZ0000\n");
}

TEST(AddressOperands, ImmediatesAndAddressesNeverNameRoutines) {
    // A CALL to 023FH is listed with the name SMUL, but as an immediate or a memory address the
    // same word stays a plain number. The instruction decides whether a name is looked up, not the
    // value alone.
    EXPECT_EQ(listing_of({0x21, 0x3F, 0x02, 0x32, 0x3F, 0x02}), "\tLD\tHL,023FH\n\tLD\t(023FH),A\n");
}

TEST(AddressOperands, CallBelowTheOriginWrapsAndStaysHexadecimal) {
    // Routines are found by their distance from the origin, 0100H by default. 0005H less 0100H
    // wraps to FF05H in 16 bits, which matches no routine.
    EXPECT_EQ(listing_of({0xCD, 0x05, 0x00}), "\tCALL\t0005H\n");
    // With the origin at 0 the distance is 4DH, the place of LDEI, so the two bytes behind the
    // call become its inline word, 1.
    EXPECT_EQ(listing_of({0xCD, 0x4D, 0x00, 0x01, 0x00}, {"-O0"}), "\tCALL\t04DH\t;LDEI\n\tDW\t1\n");
}

TEST(AddressOperands, EveryRoutineOfTheTable) {
    struct Routine {
        std::uint16_t offset;
        std::string text;
    };
    // Offsets count from the origin. The last row lies one byte behind the start of arghak and
    // expects a bare number: a name belongs to the exact entry address, not to a range.
    const std::vector<Routine> routines = {
        {0x6B, "\tCALL\t016BH\t;LSEI\n\tDW\t0\n"}, {0x77, "\tCALL\t0177H\t;SSEI\n\tDB\t0\n"},
        {0x83, "\tCALL\t0183H\t;LDLI\n\tDW\t0\n"}, {0x90, "\tCALL\t0190H\t;SDLI\n\tDB\t0\n"},
        {0x9D, "\tCALL\t019DH\t;PZINH\n"},   {0xA3, "\tCALL\t01A3H\t;PNZINH\n"},
        {0xA9, "\tCALL\t01A9H\t;PCINH\n"},   {0xAF, "\tCALL\t01AFH\t;PNCINH\n"},
        {0xB5, "\tCALL\t01B5H\t;PPINH\n"},   {0xBB, "\tCALL\t01BBH\t;PMINH\n"},
        {0xC1, "\tCALL\t01C1H\t;PZIND\n"},   {0xC7, "\tCALL\t01C7H\t;PNZIND\n"},
        {0xCD, "\tCALL\t01CDH\t;PCIND\n"},   {0xD3, "\tCALL\t01D3H\t;PNCIND\n"},
        {0xD9, "\tCALL\t01D9H\t;PPIND\n"},   {0xDF, "\tCALL\t01DFH\t;PMIND\n"},
        {0xE5, "\tCALL\t01E5H\t;EQWEL\n"},   {0xEC, "\tCALL\t01ECH\t;ALBU\n"},
        {0xF3, "\tCALL\t01F3H\t;AGBU\n"},    {0x10F, "\tCALL\t020FH\t;SMODE\n"},
        {0x129, "\tCALL\t0229H\t;USMOD\n"},  {0x13F, "\tCALL\t023FH\t;SMUL\n"},
        {0x16B, "\tCALL\t026BH\t;USMUL\n"},  {0x189, "\tCALL\t0289H\t;USDIV\n"},
        {0x1CB, "\tCALL\t02CBH\t;SDIV\n"},   {0x1DD, "\tCALL\t02DDH\t;CMPHD\n"},
        {0x1FA, "\tCALL\t02FAH\t;CMH\n"},    {0x202, "\tCALL\t0302H\t;CMD\n"},
        {0x213, "\tCALL\t0313H\t;ma2toh\n"}, {0x219, "\tCALL\t0319H\t;ma3toh\n"},
        {0x21F, "\tCALL\t031FH\t;ma4toh\n"}, {0x231, "\tCALL\t0331H\t;ma7toh\n"},
        {0x237, "\tCALL\t0337H\t;arghak\n"}, {0x238, "\tCALL\t0338H\n"},
    };
    for (const Routine& r : routines) {
        const auto target = static_cast<std::uint16_t>(0x100 + r.offset);
        // The address is stored low byte first: offset 13FH gives the target 023FH and the bytes
        // CD 3F 02.
        Bytes code = {0xCD, static_cast<std::uint8_t>(target & 0xFF), static_cast<std::uint8_t>(target >> 8)};
        const bool inline_word = r.text.find("\tDW\t") != std::string::npos;
        const bool inline_byte = r.text.find("\tDB\t") != std::string::npos;
        // The expected text decides what follows the call: two zero bytes for a DW line, one for a
        // DB line. Without them the code would end before the inline operand.
        if (inline_word) code.resize(code.size() + 2, 0);
        if (inline_byte) code.push_back(0);
        EXPECT_EQ(listing_of(code), r.text) << r.offset;
    }
}

TEST(AddressOperands, InlineOperandsAreDecimalAndPartOfTheInstruction) {
    // The closing NOP shows how much the instruction took: two bytes for LDEI here, and one for
    // SDEI in the next check. A JP, with or without a condition, carries the inline operand just
    // as a CALL does.
    EXPECT_EQ(listing_of({0xC3, 0x4D, 0x01, 0xFF, 0xFF, 0x00}), "\tJP\t014DH\t;LDEI\n\tDW\t65535\n\tNOP\n");
    EXPECT_EQ(listing_of({0xCA, 0x5C, 0x01, 0xFF, 0x00}), "\tJP\tZ,015CH\t;SDEI\n\tDB\t255\n\tNOP\n");
}

TEST(AddressOperands, AnUnconsumedEntryHidesEveryLaterRelocation) {
    // JR never consumes the entry at its byte 2; the CALL behind it is then not
    // seen as relocated and its word names a run-time routine.
    const ModuleSpec m = {.code = {0x18, 0x00, 0xCD, 0x4D, 0x01, 0x00, 0x00}, .relocations = {1, 3}};
    // Were entry 3 seen, the CALL would print a label and the two zero bytes would be NOP lines
    // instead of DW 0.
    EXPECT_EQ(listing_of(m), "\tJR\t$+2D\n\tCALL\t014DH\t;LDEI\n\tDW\t0\n");
}

TEST(AddressOperands, ExternalNamesArePlainText) {
    // The jump table for one name takes 6 bytes, so the CALL stands at 6, its word at 7, and the
    // size is 6 + 3 = 9.
    const ModuleSpec m = {.needed = {"%s%n%x"}, .code = with_jump_table(1, {0xCD, 0x03, 0x00}), .relocations = {7}};
    FakePlatform p;
    const Bytes file = build_crl({{"F", m}});
    p.files["T.CRL"] = std::string(file.begin(), file.end());
    // The full console text is compared because listing_of drops the EXTERNAL line, where the name
    // must also appear unchanged. Sent through a printf-style format, its percent signs would be
    // taken as conversions.
    const std::string text = without_banner(run_in_process(p, {"T"}).console);
    EXPECT_EQ(text, "\tFUNCTION\tF\n\t;size 9\n\tEXTERNAL\t%s%n%x\n\tCALL\t%s%n%x\n\tENDFUNC\n");
}

}  // namespace
}  // namespace murke::test
