// Splitting listing lines into label, mnemonic, operands and their items.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assembler/listing_syntax.hpp"

namespace murke::test {
namespace {

struct Split {
    std::string label;
    std::string mnemonic;
    std::string operands;
    std::vector<std::string> items;  // none when the line is not split here
    std::string error;
    std::optional<long> size_comment;
};

Split split_of(std::string_view line) {
    const SourceStatement s = parse_statement(line);
    Split out{std::string(s.label), std::string(s.mnemonic), std::string(s.operands), {}, s.error, s.size_comment};
    if (s.split) out.items.assign(s.items.begin(), s.items.begin() + static_cast<std::ptrdiff_t>(s.item_count));
    return out;
}

TEST(ListingSyntax, LinesSplitIntoTheirParts) {
    struct Case {
        std::string line;
        Split split;
    };
    const std::vector<Case> cases = {
        {"Z1177:\tLD\tDE,Z0000", {"Z1177", "LD", "DE,Z0000", {"DE", "Z0000"}, "", std::nullopt}},
        {"  ld  a , b  ; c", {"", "ld", "a , b", {"a", "b"}, "", std::nullopt}},
        {"count equ 10+1", {"count", "equ", "10+1", {"10+1"}, "", std::nullopt}},
        {"count equate 1", {"", "count", "equate 1", {"equate 1"}, "", std::nullopt}},
        {"\tNOP", {"", "NOP", "", {}, "", std::nullopt}},
        {"", {"", "", "", {}, "", std::nullopt}},
        // A quote leaves the split to the operand parser; the comment is the
        // first ';' behind the strings, and the quote of AF' opens none.
        {"\tDB\t'a;b',1 ;x", {"", "DB", "'a;b',1", {}, "", std::nullopt}},
        {"\tEX\tAF,AF'\t;swap", {"", "EX", "AF,AF'", {}, "", std::nullopt}},
        // Empty items and more than three are the operand parser's errors.
        {"\tDB\t1,,2", {"", "DB", "1,,2", {}, "", std::nullopt}},
        {"\tDB\t1, 2 ,", {"", "DB", "1, 2 ,", {}, "", std::nullopt}},
        {"\tDB\t, 1", {"", "DB", ", 1", {}, "", std::nullopt}},
        {"\tDB\t1,2,3,4", {"", "DB", "1,2,3,4", {}, "", std::nullopt}},
        {"\tDB\t1 , 2 ,3", {"", "DB", "1 , 2 ,3", {"1", "2", "3"}, "", std::nullopt}},
        // Only a line of nothing but the comment has a size.
        {"\t;size 21", {"", "", "", {}, "", 21}},
        {"\t; SIZE 7 ", {"", "", "", {}, "", 7}},
        {"X:\t;size 21", {"X", "", "", {}, "", std::nullopt}},
        {"\t;size 21x", {"", "", "", {}, "", std::nullopt}},
        {"\tLD,A", {"", "LD", ",A", {}, "no blank between LD and its operands", std::nullopt}},
        {"Z1: 12 ;c", {"Z1", "", "", {}, "no mnemonic at '12'", std::nullopt}},
        {"\t'x' ;c", {"", "", "", {}, "no mnemonic at ''x''", std::nullopt}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const Split got = split_of(c.line);
        EXPECT_EQ(got.label, c.split.label);
        EXPECT_EQ(got.mnemonic, c.split.mnemonic);
        EXPECT_EQ(got.operands, c.split.operands);
        EXPECT_EQ(got.items, c.split.items);
        EXPECT_EQ(got.error, c.split.error);
        EXPECT_EQ(got.size_comment, c.split.size_comment);
    }
}

TEST(ListingSyntax, NoScanReadsBehindTheLine) {
    // Each line in a buffer of its own size, so that the sanitizer build
    // catches a read past its end: lines that end inside every scan.
    for (const std::string line : {"Z1", "Z1:", "Z1: ", "\tLD", "\tLD\t", "\tLD\tA,", "\tLD\tA, ", "\tDB\t'ab", "X EQU",
                                   "\t;", "\tEX\tAF,AF'"}) {
        SCOPED_TRACE(line);
        const auto bytes = std::make_unique<char[]>(line.size());
        std::copy(line.begin(), line.end(), bytes.get());
        const SourceStatement s = parse_statement({bytes.get(), line.size()});
        EXPECT_LE(s.operands.size(), line.size());
    }
}

}  // namespace
}  // namespace murke::test
