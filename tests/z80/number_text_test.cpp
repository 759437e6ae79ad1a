// The hand-written number printers give exactly what their printf formats give.
#include "z80/number_text.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>

namespace murke {
namespace {

template <typename... Args>
std::string printf_text(const char* format, Args... args) {
    char text[32];
    const int n = std::snprintf(text, sizeof text, format, args...);
    // snprintf returns the untruncated length, so each text must stay under 32 characters; the
    // longest here, $+2147483647D, has 13.
    return std::string(text, static_cast<std::size_t>(n));
}

TEST(NumberText, HexNumberMatchesItsFormat) {
    // The leading 0 is unconditional and the digits are unpadded: 15 gives 0FH, 16 gives 010H.
    for (const unsigned v : {0u, 1u, 9u, 10u, 15u, 16u, 0x7Fu, 0xC3u, 0xFFu, 0x100u, 0x337u, 0xFFFFu, UINT_MAX}) {
        EXPECT_EQ(hex_number(v), printf_text("0%XH", v)) << v;
    }
}

TEST(NumberText, HexWordMatchesItsFormatForEveryWord) {
    for (unsigned high = 0; high < 256; ++high) {
        for (unsigned low = 0; low < 256; ++low) {
            // Only the low byte is padded, so bytes 0 and 5 give 0005H. ASSERT ends the test at
            // the first mismatch instead of reporting up to 65536.
            ASSERT_EQ(hex_word(static_cast<std::uint8_t>(high), static_cast<std::uint8_t>(low)),
                      printf_text("0%X%02XH", high, low));
        }
    }
}

TEST(NumberText, LabelsMatchTheirFormats) {
    // Four digits are a minimum width: 7 gives Z0007, 10000 gives Z10000.
    for (const unsigned n : {0u, 7u, 42u, 999u, 1999u, 9999u, 10000u, 65535u, UINT_MAX}) {
        EXPECT_EQ(label_reference(n), printf_text("Z%04u", n)) << n;
        EXPECT_EQ(label_definition(n), printf_text("Z%04u:", n)) << n;
    }
}

TEST(NumberText, RelativeDistanceMatchesItsFormat) {
    for (const char sign : {'+', '-'}) {
        // The sign is passed apart from the magnitude, so zero keeps it: $-0D.
        for (const int m : {0, 1, 9, 10, 126, 127, 128, 129, 1000, INT_MAX}) {
            EXPECT_EQ(relative_distance(sign, static_cast<unsigned>(m)), printf_text("$%c%dD", sign, m)) << sign << m;
        }
    }
}

}  // namespace
}  // namespace murke
