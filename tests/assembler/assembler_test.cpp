// Assembling listings: the forms murke writes and a person edits, the
// addresses and relocations, forward references, and the errors.
#include <gtest/gtest.h>

#include "assembler/assembler.hpp"
#include "assembler/listing_syntax.hpp"

namespace murke::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

Assembly assembled(const std::string& text) {
    const std::vector<SourceText> sources = {{"t.asm", text}};
    return assemble(sources);
}

std::vector<std::string> messages(const Assembly& a) {
    std::vector<std::string> out;
    for (const Diagnostic& d : a.diagnostics) out.push_back(diagnostic_line(d));
    return out;
}

// The single function of `text`, which must assemble without a message.
AssembledFunction only_function(const std::string& text) {
    const Assembly a = assembled(text);
    EXPECT_EQ(messages(a), std::vector<std::string>{});
    EXPECT_EQ(a.functions.size(), 1u);
    return a.functions.empty() ? AssembledFunction{} : a.functions[0];
}

TEST(Assembler, ListingAsMurkeWritesIt) {
    // CR LF line ends, the size and EXTERNAL lines, labels, a run-time
    // routine comment, a relative jump, the end mark.
    const AssembledFunction f = only_function(
        "\tFUNCTION\tputchar\r\n\t;size 21\r\n\tEXTERNAL\tRAWIO\r\n"
        "Z0000:\tLD\tHL,Z0001\r\n\tCALL\t0190H\t;SDLI\r\n\tCALL\tRAWIO\r\n"
        "Z0001:\tJR\t$-7D\r\n\tJP\tZ0000\r\n\tRET\r\n\tENDFUNC\r\n\x1A");
    EXPECT_EQ(f.crl.name, "PUTCHAR");
    EXPECT_EQ(f.crl.needed, std::vector<std::string>{"RAWIO"});
    // Code from 6 on: Z0000 = 6, Z0001 = 15.
    EXPECT_EQ(f.crl.code_behind_table,
              (Bytes{0x21, 0x0F, 0x00, 0xCD, 0x90, 0x01, 0xCD, 0x03, 0x00, 0x18, 0xF7, 0xC3, 0x06, 0x00, 0xC9}));
    // The words of Z0001, RAWIO and Z0000; the number 0190H stays as it is.
    EXPECT_EQ(f.crl.relocations, (std::vector<std::uint16_t>{7, 13, 18}));
    EXPECT_EQ(line_of_offset(f, 13), 6u);
}

TEST(Assembler, WhatAPersonWrites) {
    // Either case, spaces for tabs, comments behind instructions, EQU with
    // and without a colon, names with _ ? @ and digits, the number forms.
    const AssembledFunction f = only_function(
        "  function  main\n"
        "count equ 10+0AH-1010B\n"
        "@top?_1:  ld  a , count  ; twelve\n"
        "Back: EQU @TOP?_1+2\n"
        "  jp back\n"
        "  ld hl,12D+0FFH\n"
        "  ld (ix-3),a\n"
        "  endfunc\n");
    EXPECT_EQ(f.crl.code_behind_table, (Bytes{0x3E, 10, 0xC3, 0x02, 0x00, 0x21, 0x0B, 0x01, 0xDD, 0x77, 0xFD}));
    // BACK is an address plus a number.
    EXPECT_EQ(f.crl.relocations, (std::vector<std::uint16_t>{3}));
}

TEST(Assembler, DataLines) {
    struct Case {
        std::string operands;
        Bytes bytes;
    };
    const std::vector<Case> cases = {
        {"DB\t4", {4}},
        {"DB\t0C3H,-1,255", {0xC3, 0xFF, 0xFF}},
        {"DB\t'don',027H,'t'", {'d', 'o', 'n', '\'', 't'}},
        {"DB\t'a''b'", {'a', '\'', 'b'}},
        // The listing's string whose first character is a quote.
        {"DB\t''fast',0", {'\'', 'f', 'a', 's', 't', 0}},
        {"DB\t''',0AH", {'\'', 0x0A}},
        {"DB\t'''','x'", {'\'', 'x'}},
        {"DB\t'a;b' ; comment", {'a', ';', 'b'}},
        {"DB\t'\xB1\xDE'", {0xB1, 0xDE}},  // half-width katakana as they stand
        {"DW\t4646,0FFFFH,-1", {0x26, 0x12, 0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const Case& c : cases) {
        const AssembledFunction f = only_function("\tFUNCTION\tF\n\t" + c.operands + "\n\tENDFUNC\n");
        EXPECT_EQ(f.crl.code_behind_table, c.bytes) << c.operands;
        EXPECT_TRUE(f.crl.relocations.empty()) << c.operands;
    }
}

TEST(Assembler, WordsThatDependOnAddressesAreRelocated) {
    const AssembledFunction f = only_function(
        "\tFUNCTION\tF\n\tEXTERNAL\tA1\n\tEXTERNAL\tB2\n"
        "Z0000:\tDW\tZ0000,B2,$,Z0001-Z0000,Z0000+2,5\n"
        "Z0001:\tDW\tZ0001-$\n"
        "Z0002\tEQU\tB2+1\n\tLD\tHL,Z0002\n\tENDFUNC\n");
    // Code from 9: Z0000 = 9, B2 = 6, Z0001 = 21.
    EXPECT_EQ(f.crl.code_behind_table, (Bytes{9, 0, 6, 0, 9, 0, 12, 0, 11, 0, 5, 0, 0, 0, 0x21, 7, 0}));
    EXPECT_EQ(f.crl.relocations, (std::vector<std::uint16_t>{9, 11, 13, 17, 24}));
}

TEST(Assembler, ForwardReferencesAndEquChains) {
    const AssembledFunction f = only_function(
        "\tFUNCTION\tF\n\tJR\tLATER\n\tLD\tA,SIZE\nSIZE\tEQU\tHALF+HALF\nHALF\tEQU\t3\nLATER:\tRET\n\tENDFUNC\n");
    EXPECT_EQ(f.crl.code_behind_table, (Bytes{0x18, 0x02, 0x3E, 6, 0xC9}));
}

TEST(Assembler, EquChainsInAnyOrderAndTheirFaults) {
    // A chain of 20000 EQUs, each naming the next: worked out without a
    // round per link or a deep recursion.
    std::string text = "\tFUNCTION\tF\n\tLD\tA,E0\n";
    constexpr int links = 20000;
    for (int i = 0; i < links; ++i) text += "E" + std::to_string(i) + "\tEQU\tE" + std::to_string(i + 1) + "+0\n";
    text += "E" + std::to_string(links) + "\tEQU\t7\n\tENDFUNC\n";
    EXPECT_EQ(only_function(text).crl.code_behind_table, (Bytes{0x3E, 7}));

    const Assembly a = assembled("\tFUNCTION\tF\nX1\tEQU\tX2\nX2\tEQU\tX1+1\nY1\tEQU\tY2\nY2\tEQU\tNONE\n\tENDFUNC\n");
    EXPECT_EQ(messages(a), (std::vector<std::string>{"t.asm:3: error: the value of X1 depends on itself",
                                                     "t.asm:2: error: undefined label X2",
                                                     "t.asm:5: error: undefined label NONE",
                                                     "t.asm:4: error: undefined label Y2"}));
}

TEST(Assembler, SeveralFunctionsAndTheSizeWarning) {
    const Assembly a = assembled(
        "\tFUNCTION\tF\n\t;size 2\n\tNOP\n\tENDFUNC\n\n\tFUNCTION\tG\n\t;size 1\nZ0000:\tJP\tZ0000\n\tENDFUNC\n\x1A"
        "\tFUNCTION\tH\n\tRET\n\tENDFUNC\n");
    EXPECT_EQ(messages(a), (std::vector<std::string>{"t.asm:2: warning: ;size 2 differs from the 1 bytes assembled",
                                                     "t.asm:7: warning: ;size 1 differs from the 3 bytes assembled"}));
    ASSERT_EQ(a.functions.size(), 3u);
    EXPECT_EQ(a.functions[2].crl.name, "H");
    EXPECT_FALSE(a.file.empty());  // warnings do not stop the file
}

TEST(Assembler, ErrorsAreAllReportedWithTheirLines) {
    const Assembly a = assembled(
        "\tNOP\n"                                   // 1
        "\tFUNCTION\tF\n"                           // 2
        "Z0001:\tNOP\n"                             // 3
        "Z0001:\tNOP\n"                             // 4
        "\tJP\tZ0009\n"                             // 5
        "\tLD\tA,Z0001\n"                           // 6
        "\tLD\tA,256\n"                             // 7
        "\tDB\t300,Z0001\n"                         // 8
        "\tEXTERNAL\tLATE\n"                        // 9
        "\tLD\tHL,Z0001+Z0001\n"                    // 10
        "\tEX\tAF,HL\n"                             // 11
        "\tJR\t300\n"                               // 12
        "\tDS\t200\n"                               // 13
        "\tDB\t'open\n"                             // 14
        "HL:\tNOP\n"                                // 15
        "\tDB\t1,,2\n"                              // 16
        "\tLD\tHL,12X\n"                            // 17
        "\tLD\t(IX+200),A\n"                        // 18
        "\tLD\tHL,0FFFFH+2\n"                       // 19
        "\tLD\tA,(DE+1)\n"                          // 20
        "\tLD\tA,NZ\n"                              // 21
        "\tENDFUNC\n"                               // 22
        "\tFUNCTION\tOPEN\n\tNOP\n");               // 23
    EXPECT_EQ(messages(a), (std::vector<std::string>{
                               "t.asm:1: error: NOP outside a FUNCTION block",
                               "t.asm:23: error: FUNCTION OPEN has no ENDFUNC",
                               "t.asm:4: error: label Z0001 is already defined at line 3",
                               "t.asm:9: error: EXTERNAL LATE after the function's first label or code",
                               "t.asm:15: error: HL is a register or condition name, not a label",
                               "t.asm:5: error: undefined label Z0009",
                               "t.asm:6: error: 'Z0001' is an address, which does not fit a byte",
                               "t.asm:7: error: byte above 255: 256",
                               "t.asm:8: error: value 300 does not fit a byte",
                               "t.asm:8: error: 'Z0001' is an address, which does not fit a byte",
                               "t.asm:10: error: 'Z0001+Z0001' adds addresses: only an address plus or minus a number, "
                               "or the difference of two addresses, has a value",
                               "t.asm:11: error: EX: the Z80 has no such form",
                               "t.asm:12: error: relative jump too far: 288 bytes",
                               "t.asm:13: error: the Z80 has no instruction DS",
                               "t.asm:14: error: unclosed string in ''open'",
                               "t.asm:16: error: empty operand in '1,,2'",
                               "t.asm:17: error: bad number '12X'",
                               "t.asm:18: error: displacement 200 is not within -128 to 127",
                               "t.asm:19: error: value 65537 does not fit a word",
                               "t.asm:20: error: DE is a register or condition name, not a value",
                               "t.asm:21: error: LD: the Z80 has no such form",
                           }));
    EXPECT_TRUE(has_errors(a));
    EXPECT_TRUE(a.file.empty());
}

// A data line that fails keeps none of its relocations: the word of a DW
// line refused for its string would lie outside the code.
TEST(Assembler, AFailedDataLineKeepsNoRelocation) {
    EXPECT_EQ(messages(assembled("\tFUNCTION\tF\nQ:\tDW\t'ab',Q\n\tENDFUNC\n")),
              std::vector<std::string>{"t.asm:2: error: a string in DW"});
    const Assembly later = assembled("\tFUNCTION\tF\n\tDW\tQ,'ab'\nQ:\tNOP\n\tENDFUNC\n");
    EXPECT_EQ(messages(later), std::vector<std::string>{"t.asm:2: error: a string in DW"});
}

TEST(Assembler, AZeroByteIsNoPartOfARegisterName) {
    // A name is looked up with its length: a zero byte in front of B does
    // not make it the register B.
    using namespace std::string_literals;
    const Assembly a = assembled("\tFUNCTION\tF\n\tLD\tA,\0B\n\tENDFUNC\n"s);
    EXPECT_EQ(messages(a), std::vector<std::string>{"t.asm:2: error: unexpected '\0' in '\0B'"s});
}

TEST(Assembler, ShortNamesAreRegistersOnlyWhenTheyAreRegisterNames) {
    // Names of one to three characters in any case, beside labels as short
    // that are none: each label's value is loaded as a word.
    const AssembledFunction f = only_function(
        "\tFUNCTION\tSHORT\n\tex\taf,Af'\n\tld\tiYl,b\n\tjp\tpe,0\n"
        "f equ 1\nx equ 2\nhx equ 3\nixa equ 4\naf_ equ 5\npez equ 6\n"
        "\tld\thl,f\n\tld\thl,x\n\tld\thl,hx\n\tld\thl,ixa\n\tld\thl,af_\n\tld\thl,pez\n\tENDFUNC\n");
    Bytes expected = {0x08, 0xFD, 0x68, 0xEA, 0x00, 0x00};
    for (std::uint8_t value = 1; value <= 6; ++value) expected.insert(expected.end(), {0x21, value, 0x00});
    EXPECT_EQ(f.crl.code_behind_table, expected);
}

TEST(Assembler, LimitsOfTheFileAreErrorsOfTheirFunction) {
    const Assembly a = assembled("\tFUNCTION\tTOOLONGNAME\n\tNOP\n\tENDFUNC\n");
    EXPECT_EQ(messages(a), std::vector<std::string>{
                               "t.asm:1: error: function name 'TOOLONGNAME' is not 1 to 8 characters of 7-bit ASCII"});
}

}  // namespace
}  // namespace murke::test
