// The conversion of message text to code page 932 on POSIX: what is no
// character of the messages passes byte for byte, a cut sequence included.
#include "platform/shift_jis.hpp"

#include <gtest/gtest.h>

namespace murke {
namespace {

TEST(ShiftJis, MessageCharactersBecomeTheirBytesAndAllElseStays) {
    const struct {
        std::string_view utf8;
        std::string_view cp932;
    } cases[] = {
        {"ｱﾟ｡", "\xB1\xDF\xA1"},
        {"逆アセンブラ。", "\x8B\x74\x83\x41\x83\x5A\x83\x93\x83\x75\x83\x89\x81\x42"},
        {"\xE2\x82\xAC", "\xE2\x82\xAC"},              // U+20AC, used by no message
        {"A\xFF\x80" "B", "A\xFF\x80" "B"},            // no UTF-8 at all
        {"\xE3\x81", "\xE3\x81"},                      // a sequence cut by the end
        {"\xEF\xBD", "\xEF\xBD"},
        {"\xC0\xAF", "\xC0\xAF"},                      // an overlong form
    };
    for (const auto& c : cases) EXPECT_EQ(utf8_to_shift_jis(c.utf8), c.cp932) << c.utf8;
}

}  // namespace
}  // namespace murke
