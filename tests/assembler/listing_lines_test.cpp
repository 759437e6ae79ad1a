// Lines read from a byte source in small pieces are the lines of the whole text,
// and stay in place until they are let go.
#include <gtest/gtest.h>

#include <utility>

#include "assembler/assembler.hpp"
#include "assembler/listing_lines.hpp"
#include "support/memory_streams.hpp"

namespace murke::test {
namespace {

std::vector<std::string> all_lines(ListingLines& lines) {
    std::vector<std::string_view> views;
    std::string_view line;
    while (lines.next(line)) views.push_back(line);
    // Nothing was let go, so every view still shows its line.
    return {views.begin(), views.end()};
}

TEST(ListingLines, PiecesGiveTheLinesOfTheWholeText) {
    const std::vector<std::string> texts = {
        "",
        "\n",
        "a",
        "a\nb\n",
        "a\r\nb\r\n\r\n",
        "one line longer than every piece\r\nx\r\n",
        "\tLD\tA,B\r\n\x1A\x1A\tNOP\r\n\x1A",
        "cut\r",
        "\r\n\n\r\r\n",
    };
    for (const std::string& text : texts) {
        ListingLines whole(text);
        const std::vector<std::string> expected = all_lines(whole);
        for (const std::size_t piece : {1, 2, 3, 5, 16384}) {
            TextSource in(text);
            ListingLines read(in, piece);
            EXPECT_EQ(all_lines(read), expected) << "piece " << piece << " text \"" << text << "\"";
            EXPECT_FALSE(read.failed());
        }
    }
}

TEST(ListingLines, LinesLetGoMakeRoomForLaterOnes) {
    std::string text;
    for (int i = 0; i < 200; ++i) text += "line " + std::to_string(i) + "\r\n";
    TextSource in(text);
    ListingLines lines(in, 64);
    std::string_view line;
    for (int i = 0; i < 200; ++i) {
        ASSERT_TRUE(lines.next(line));
        EXPECT_EQ(line, "line " + std::to_string(i));
        if (i % 7 == 0) lines.release_earlier();
    }
    EXPECT_FALSE(lines.next(line));
}

// A listing assembled from a stream in tiny pieces gives what its text in
// memory gives: bytes, messages and the lines --check names.
TEST(ListingLines, AssemblingFromPiecesIsAssemblingTheText) {
    const std::string text =
        "\tFUNCTION\tF\r\n\tEXTERNAL\tG\r\nZ0001:\tLD\tHL,Z0002\r\n\tCALL\tG\r\n"
        "Z0002:\tDB\t'a long string, longer than a piece',0\r\n\tJP\tZ0001\r\n\tENDFUNC\r\n"
        "\tFUNCTION\tH\r\n\tLD\tA,300\r\n\tJP\tNOWHERE\r\n\tENDFUNC\r\n\x1A";
    const std::vector<SourceText> sources = {{"t.asm", text}};
    const Assembly expected = assemble(sources);
    ASSERT_EQ(expected.functions.size(), 2u);
    ASSERT_EQ(expected.diagnostics.size(), 2u);
    TextSource in(text);
    ListingLines lines(in, 4);
    Assembler assembler;
    assembler.add_listing("t.asm", lines);
    const Assembly got = std::move(assembler).finish();
    ASSERT_EQ(got.functions.size(), expected.functions.size());
    for (std::size_t i = 0; i < got.functions.size(); ++i) {
        EXPECT_EQ(got.functions[i].crl.code_behind_table, expected.functions[i].crl.code_behind_table);
        EXPECT_EQ(got.functions[i].crl.relocations, expected.functions[i].crl.relocations);
        for (std::uint32_t offset = 0; offset < 64; ++offset) {
            EXPECT_EQ(line_of_offset(got.functions[i], offset), line_of_offset(expected.functions[i], offset));
        }
    }
    ASSERT_EQ(got.diagnostics.size(), expected.diagnostics.size());
    for (std::size_t i = 0; i < got.diagnostics.size(); ++i) {
        EXPECT_EQ(diagnostic_line(got.diagnostics[i]), diagnostic_line(expected.diagnostics[i]));
    }
}

// A read that fails is told from the end of the listing, which has the
// lines read before it.
TEST(ListingLines, AFailedReadIsNoEnd) {
    for (const bool fails : {false, true}) {
        TextSource in("a\nb", fails);
        ListingLines lines(in, 3);
        EXPECT_EQ(all_lines(lines), (std::vector<std::string>{"a", "b"}));
        EXPECT_EQ(lines.failed(), fails);
    }
}

// The line record keeps steps of any size: far apart lines, long data lines.
TEST(LineOffsets, EveryStepComesBack) {
    std::string text = "\tFUNCTION\tF\n\tNOP\n";  // the NOP on line 2, offset 0
    for (int i = 0; i < 40; ++i) text += "\t; comment\n";
    text += "\tDB\t'" + std::string(300, 'x') + "'\n";  // line 43, offset 1
    text += "\tLD\tHL,0\n\tENDFUNC\n";                  // line 44, offset 301
    const std::vector<SourceText> sources = {{"t.asm", text}};
    const Assembly a = assemble(sources);
    ASSERT_EQ(a.functions.size(), 1u);
    const AssembledFunction& f = a.functions[0];
    EXPECT_EQ(line_of_offset(f, 0), 2u);
    EXPECT_EQ(line_of_offset(f, 1), 43u);
    EXPECT_EQ(line_of_offset(f, 300), 43u);
    EXPECT_EQ(line_of_offset(f, 301), 44u);
    EXPECT_EQ(line_of_offset(f, 303), 44u);
}

}  // namespace
}  // namespace murke::test
