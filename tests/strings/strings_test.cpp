// Strings behind RET and JP nn: bytes in, exact listing lines out.
#include <gtest/gtest.h>

#include <string>

#include "support/listing_case.hpp"
#include "support/run_helpers.hpp"

namespace murke::test {
namespace {

using Case = ListingCase;

constexpr std::uint8_t ret = 0xC9;

// RET, the text, then the given tail bytes.
Bytes ret_text(const std::string& text, const Bytes& tail = {}) {
    Bytes code{ret};
    const Bytes t = text_bytes(text);
    code.insert(code.end(), t.begin(), t.end());
    code.insert(code.end(), tail.begin(), tail.end());
    return code;
}

Bytes joined(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

INSTANTIATE_TEST_SUITE_P(StringsExamples, ListingTable, ::testing::Values(
    Case{ret_text("Hello, world", {0x00, 0xE5}),
         "\tRET\n\tDB\t'Hello, world'\n\tDB\t0\n\tPUSH\tHL\n"},
    Case{ret_text("Press any key to continue", {0x0D, 0x0A, 0x00, 0xE5}),
         "\tRET\n\tDB\t'Press any key to continue',0DH,0AH\n\tDB\t0\n\tPUSH\tHL\n"},
    Case{ret_text("The quick brown fox jumps over the lazy dog, then \"rests\" again.", {0x0D, 0x0A, 0x00, 0xE5}),
         "\tRET\n"
         "\tDB\t'The quick brown fox jumps over the lazy dog, th'\n"
         "\tDB\t'en ',022H,'rests',022H,' again.',0DH,0AH\n"
         "\tDB\t0\n\tPUSH\tHL\n"},
    Case{ret_text("abcdefgh", {0x00, 0xE5}),
         "\tRET\n\tLD\tH,C\n\tLD\tH,D\n\tLD\tH,E\n\tLD\tH,H\n\tLD\tH,L\n\tLD\tH,(HL)\n\tLD\tH,A\n\tLD\tL,B\n"
         "\tNOP\n\tPUSH\tHL\n"},
    Case{ret_text("abcdefghi", {0x00, 0xE5}), "\tRET\n\tDB\t'abcdefghi'\n\tDB\t0\n\tPUSH\tHL\n"},
    Case{ret_text("A1B2C3D4E5", {0x00, 0xE5}),
         "\tRET\n\tLD\tB,C\n\tLD\tSP,03242H\n\tLD\tB,E\n\tINC\tSP\n\tLD\tB,H\n\tINC\t(HL)\n\tLD\tB,L\n\tDEC\t(HL)\n"
         "\tNOP\n\tPUSH\tHL\n"}));

INSTANTIATE_TEST_SUITE_P(StringsScan, ListingTable, ::testing::Values(
    // The candidate's first byte is never tested.
    Case{joined({{ret, 0xE5}, text_bytes("abcdefghij"), {0x00}}),
         "\tRET\n\tDB\t0E5H,'abcdefghij'\n\tDB\t0\n"},
    // The five-letter window starts behind the first accepted byte.
    Case{ret_text("#Hello####", {0x00}),
         "\tRET\n\tINC\tHL\n\tLD\tC,B\n\tLD\tH,L\n\tLD\tL,H\n\tLD\tL,H\n\tLD\tL,A\n"
         "\tINC\tHL\n\tINC\tHL\n\tINC\tHL\n\tINC\tHL\n\tNOP\n"},
    Case{ret_text("'abcdefghij", {0x00}), "\tRET\n\tDB\t''abcdefghij'\n\tDB\t0\n"},
    Case{ret_text("it's quoted", {0x00}), "\tRET\n\tDB\t'it',027H,'s quoted'\n\tDB\t0\n"},
    // Without a terminator the last accepted byte is decoded.
    Case{ret_text("Hello, world", {0xE5}), "\tRET\n\tDB\t'Hello, worl'\n\tLD\tH,H\n\tPUSH\tHL\n"},
    // One zero between two runs does not end the scan.
    Case{ret_text("Hello, world", joined({{0x00}, text_bytes("Goodbye, world"), {0x00, 0xE5}})),
         "\tRET\n\tDB\t'Hello, world',00H,'Goodbye, world'\n\tDB\t0\n\tPUSH\tHL\n"},
    // Nine zeros end the scan at the first; eight do not.
    Case{ret_text("Hello, world", Bytes(9, 0x00)),
         "\tRET\n\tDB\t'Hello, world'\n\tDB\t0\n\tNOP\n\tNOP\n\tNOP\n\tNOP\n\tNOP\n\tNOP\n\tNOP\n\tNOP\n"},
    Case{ret_text("Hello, world", joined({Bytes(8, 0x00), {0xE5}})),
         "\tRET\n\tDB\t'Hello, world',00H,00H,00H,00H,00H,00H,00H\n\tDB\t0\n\tPUSH\tHL\n"},
    // Behind JP nn any byte is a candidate, a C9 stays a RET line of its own.
    Case{joined({{0xC3, 0x00, 0x00, ret}, text_bytes("Hello, world"), {0x00}}),
         "\tJP\t0000H\n\tRET\n\tDB\t'Hello, world'\n\tDB\t0\n"},
    Case{joined({{0xC3, 0x00, 0x00}, text_bytes("Hello, world"), {0x00}}),
         "\tJP\t0000H\n\tDB\t'Hello, world'\n\tDB\t0\n"},
    Case{joined({{0xC3, 0x00, 0x00, 0xE5}, text_bytes("abcdefghij"), {0x00}}),
         "\tJP\t0000H\n\tDB\t0E5H,'abcdefghij'\n\tDB\t0\n"},
    Case{{0xC3, 0x00, 0x00, ret, 0xE5}, "\tJP\t0000H\n\tRET\n\tPUSH\tHL\n"},
    Case{joined({{ret, ret}, text_bytes("Hello, world"), {0x00}}),
         "\tRET\n\tRET\n\tDB\t'Hello, world'\n\tDB\t0\n"},
    // Zeros are string material too: two of them do not end the scan either.
    Case{ret_text("first string", joined({{0x00, 0x00}, text_bytes("second string"), {0x0A, 0x00, 0xE5}})),
         "\tRET\n\tDB\t'first string',00H,00H,'second string',0AH\n\tDB\t0\n\tPUSH\tHL\n"}));

INSTANTIATE_TEST_SUITE_P(StringsLineBreaks, ListingTable, ::testing::Values(
    // The first item is not counted: 'a' and 46 more characters fit.
    Case{ret_text(std::string(47, 'a') + "bcdef", {0x00}),
         "\tRET\n\tDB\t'" + std::string(47, 'a') + "'\n\tDB\t'bcdef'\n\tDB\t0\n"},
    // Behind a C9 candidate the opening quote counts: 45 characters fit.
    Case{joined({{0xC3, 0x00, 0x00, ret}, text_bytes(std::string(45, 'a') + "bcdef"), {0x00}}),
         "\tJP\t0000H\n\tRET\n\tDB\t'" + std::string(45, 'a') + "'\n\tDB\t'bcdef'\n\tDB\t0\n"},
    // "'," counts 1 and 0DH 4: the seventh item still fits, behind its comma.
    Case{ret_text("abcdefghijklm", joined({Bytes(6, 0x0D), {0x0A, 0x0A}, text_bytes("xyz"), {0x00}})),
         "\tRET\n\tDB\t'abcdefghijklm',0DH,0DH,0DH,0DH,0DH,0DH,0AH\n\tDB\t0AH,'xyz'\n\tDB\t0\n"},
    // A hexadecimal item that fills the line is not followed by a comma.
    Case{ret_text(std::string(40, 'a') + "bcdef", {0x0D, 0x0A, 0x0D, 0x0A, 0x00}),
         "\tRET\n\tDB\t'" + std::string(40, 'a') + "bcdef',0DH\n\tDB\t0AH,0DH,0AH\n\tDB\t0\n"}));

INSTANTIATE_TEST_SUITE_P(StringsEndOfCode, ListingTable, ::testing::Values(
    Case{{ret}, "\tRET\n"},
    Case{{ret, ret}, "\tRET\n\tRET\n"},
    Case{ret_text("Hello, world", {0x00}), "\tRET\n\tDB\t'Hello, world'\n\tDB\t0\n"},
    // The bytes behind the code are never taken for the string's terminator.
    Case{ret_text("Hello, world"), "\tRET\n\tDB\t'Hello, worl'\n\tLD\tH,H\n"},
    Case{ret_text("abcdefghij"), "\tRET\n\tDB\t'abcdefghi'\n\tLD\tL,D\n"}));

INSTANTIATE_TEST_SUITE_P(StringsWithoutKatakana, ListingTable, ::testing::Values(
    Case{{ret, 0xB1, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6, 0xB7, 0xB8, 0xB9, 0xBA, 0x00},
         "\tRET\n\tOR\tC\n\tOR\tD\n\tOR\tE\n\tOR\tH\n\tOR\tL\n\tOR\t(HL)\n\tOR\tA\n"
         "\tCP\tB\n\tCP\tC\n\tCP\tD\n\tNOP\n"},
    Case{ret_text("Hello, world", {0xB1, 0x00}), "\tRET\n\tDB\t'Hello, worl'\n\tLD\tH,H\n\tOR\tC\n\tNOP\n"}));

INSTANTIATE_TEST_SUITE_P(KatakanaStrings, ListingTable, ::testing::ValuesIn(with_options({
    Case{{ret, 0xB1, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6, 0xB7, 0xB8, 0xB9, 0xBA, 0x00},
         "\tRET\n\tDB\t'\xB1\xB2\xB3\xB4\xB5\xB6\xB7\xB8\xB9\xBA'\n\tDB\t0\n"},
    // Blanks count with kana for the window.
    Case{{ret, 0xB1, 0x20, 0xB2, 0x20, 0xB3, 0x20, 0xB4, 0x20, 0xB5, 0x00},
         "\tRET\n\tDB\t'\xB1 \xB2 \xB3 \xB4 \xB5'\n\tDB\t0\n"},
    // A1h to A5h are printable but no kana for the window.
    Case{{ret, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0x00},
         "\tRET\n\tAND\tC\n\tAND\tD\n\tAND\tE\n\tAND\tH\n\tAND\tL\n"
         "\tAND\tC\n\tAND\tD\n\tAND\tE\n\tAND\tH\n\tAND\tL\n\tNOP\n"},
    Case{ret_text("Hello, world", {0xA1, 0x00}), "\tRET\n\tDB\t'Hello, world\xA1'\n\tDB\t0\n"},
    // A kana candidate behind JP opens the quote like any printable byte.
    Case{joined({{0xC3, 0x00, 0x00, 0xB1}, text_bytes("abcdefghij"), {0x00}}),
         "\tJP\t0000H\n\tDB\t'\xB1" "abcdefghij'\n\tDB\t0\n"}}, {"-K"})));

// With -N every byte is code.
INSTANTIATE_TEST_SUITE_P(NoStrings, ListingTable, ::testing::ValuesIn(with_options({
    Case{ret_text("ABCDEFGHIJ", {0x00}),
         "\tRET\n\tLD\tB,C\n\tLD\tB,D\n\tLD\tB,E\n\tLD\tB,H\n\tLD\tB,L\n\tLD\tB,(HL)\n\tLD\tB,A\n"
         "\tLD\tC,B\n\tLD\tC,C\n\tLD\tC,D\n\tNOP\n"},
    Case{joined({{0xC3, 0x00, 0x00}, text_bytes("ABCDEFGHIJ"), {0x00}}),
         "\tJP\t0000H\n\tLD\tB,C\n\tLD\tB,D\n\tLD\tB,E\n\tLD\tB,H\n\tLD\tB,L\n\tLD\tB,(HL)\n"
         "\tLD\tB,A\n\tLD\tC,B\n\tLD\tC,C\n\tLD\tC,D\n\tNOP\n"}}, {"-N"})));

// Returns and jumps other than RET and JP nn never start a string: the
// listing is the one with string recognition switched off.
class NoTrigger : public ::testing::TestWithParam<Bytes> {};

TEST_P(NoTrigger, DecodesTheTextAsCode) {
    const Bytes code = joined({GetParam(), text_bytes("Hello, world"), {0x00}});
    const std::string lines = listing_of(code);
    EXPECT_EQ(lines, listing_of(code, {"-N"}));
    EXPECT_EQ(lines.find("DB\t'"), std::string::npos) << lines;
}

INSTANTIATE_TEST_SUITE_P(Table, NoTrigger, ::testing::Values(
    Bytes{0xC8},              // RET Z
    Bytes{0xF0},              // RET P
    Bytes{0xED, 0x4D},        // RETI
    Bytes{0xED, 0x45},        // RETN
    Bytes{0xC2, 0x00, 0x00},  // JP NZ,nn
    Bytes{0xE9},              // JP (HL)
    Bytes{0x18, 0x00},        // JR
    Bytes{0x10, 0x00},        // DJNZ
    Bytes{0xCD, 0x00, 0x00}   // CALL nn
));

ModuleSpec relocated(const Bytes& code, const std::vector<std::uint16_t>& relocations) {
    ModuleSpec module;
    module.code = code;
    module.relocations = relocations;
    return module;
}

struct LabelCase {
    ModuleSpec module;
    std::string lines;
};

void PrintTo(const LabelCase& c, std::ostream* os) { PrintTo(ListingCase{c.module.code, c.lines}, os); }

class StringLabels : public ::testing::TestWithParam<LabelCase> {};

TEST_P(StringLabels, PrintsExactLines) { EXPECT_EQ(listing_of(GetParam().module), GetParam().lines); }

INSTANTIATE_TEST_SUITE_P(Table, StringLabels, ::testing::Values(
    // A label inside the run ends the scan in front of it.
    LabelCase{relocated(joined({{0x21, 0x14, 0x00, ret}, text_bytes("Greetings, worldXYZ"), {0x00}}), {1}),
              "\tLD\tHL,Z0000\n\tRET\n\tDB\t'Greetings, worl'\n\tLD\tH,H\n"
              "Z0000:\tLD\tE,B\n\tLD\tE,C\n\tLD\tE,D\n\tNOP\n"},
    // A label on each string keeps strings in a row apart.
    LabelCase{relocated(joined({{0x21, 0x07, 0x00, 0x21, 0x14, 0x00, ret}, text_bytes("first string"), {0x00},
                                text_bytes("second string"), {0x00, 0xE5}}),
                        {1, 4}),
              "\tLD\tHL,Z0000\n\tLD\tHL,Z0001\n\tRET\n"
              "Z0000:\tDB\t'first string'\n\tDB\t0\n"
              "Z0001:\tDB\t'second string'\n\tDB\t0\n\tPUSH\tHL\n"}));

}  // namespace
}  // namespace murke::test
