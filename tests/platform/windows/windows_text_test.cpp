// Where a console write may cut a buffer, and the code page 932 conversions.
#include "platform/windows/wide_text.hpp"

#include <gtest/gtest.h>

#include "platform/shift_jis.hpp"

namespace murke::test {
namespace {

TEST(WindowsText, ConsoleWritesEndOnWholeCharacters) {
    struct Case {
        std::string bytes;
        unsigned code_page;
        std::size_t whole;
    };
    const Case cases[] = {
        {"LD\tA,05H\n", shift_jis_code_page, 9},
        {"A\x82", shift_jis_code_page, 1},        // the lead byte of a two-byte character waits
        {"\x82\xA0", shift_jis_code_page, 2},     // a whole two-byte character
        {"\x82\xA0\xB1", shift_jis_code_page, 3},  // a half-width katakana is one byte
        {"\xE3\x81\x82", utf8_code_page, 3},
        {"A\xE3\x81", utf8_code_page, 1},
        {"A\xC3", utf8_code_page, 1},
        {"\xF0\x9F\x98", utf8_code_page, 0},
        {"\xEF\xBD\xB1", utf8_code_page, 3},
    };
    for (const Case& c : cases) EXPECT_EQ(whole_characters(c.bytes, c.code_page), c.whole) << c.bytes;
}

TEST(WindowsText, HalfWidthKatakanaAreSingleShiftJisBytes) {
    EXPECT_EQ(widen("\xB1\xDF", shift_jis_code_page), L"\uFF71\uFF9F");
    EXPECT_EQ(utf8_to_shift_jis("\xEF\xBD\xB1 ABC"), "\xB1 ABC");
    EXPECT_EQ(utf8_to_shift_jis("\xE9\x96\xA2\xE6\x95\xB0"), "\x8A\xD6\x90\x94");  // 関数
}

}  // namespace
}  // namespace murke::test
