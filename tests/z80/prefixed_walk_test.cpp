// Every byte behind CB, ED, DD and FD, and every op of DD CB d and FD CB d:
// the listing keeps its line shapes, the instruction takes exactly its own
// bytes, and cut short anywhere it shows the bytes read and ends the function.
#include <gtest/gtest.h>

// g++ 12 with the sanitizers gives a false -Wmaybe-uninitialized inside <regex>.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <regex>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#include <sstream>
#include <string>
#include <vector>

#include "support/run_helpers.hpp"

namespace murke::test {
namespace {

// The length of the instruction that `lead` and `op` begin, by the Z80's
// encoding.
std::size_t instruction_length(const Bytes& lead, std::uint8_t op) {
    if (lead.size() == 3) return 4;  // DD CB d op, FD CB d op
    if (lead[0] == 0xCB) return 2;
    if (lead[0] == 0xED) return (op & 0xC7) == 0x43 && op != 0x63 && op != 0x6B ? 4 : 2;
    switch (op) {
    case 0x21: case 0x22: case 0x2A: case 0x36: case 0xCB: return 4;
    case 0x26: case 0x2E: case 0x34: case 0x35: return 3;
    default: break;
    }
    const bool memory_operand = (op & 7) == 6 || (op >= 0x70 && op <= 0x77);
    return op >= 0x40 && op <= 0xBF && op != 0x76 && memory_operand ? 3 : 2;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The bytes of the code a DB line shows, in order.
Bytes shown_bytes(const std::string& items) {
    Bytes bytes;
    const std::regex item("0([0-9A-F]+)H");
    for (auto it = std::sregex_iterator(items.begin(), items.end(), item); it != std::sregex_iterator(); ++it) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoul((*it)[1], nullptr, 16)));
    }
    return bytes;
}

std::string db_line(const Bytes& bytes) {
    std::string text = "\tDB\t";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        char item[8];
        std::snprintf(item, sizeof item, "%s0%XH", i > 0 ? "," : "", unsigned{bytes[i]});
        text += item;
    }
    return text + "\n";
}

const std::regex instruction_line(R"(\t(?!DB\t)[A-Z]+(\t[A-Z0-9(),+-]+)?\t?)");
const std::regex raw_line(R"(\tDB\t0[0-9A-F]+H(,0[0-9A-F]+H)*)");
const std::regex second_raw_line(R"(DB\t0[0-9A-F]+H,0[0-9A-F]+H)");
const std::regex comment_line(R"(\t;\*[A-Z]+\t[A-Za-z0-9(), +-]+\t?)");

// The lines of one instruction: an instruction or a raw line, then either a
// ";*" comment or, behind DD CB or FD CB, a raw line in the first column.
void expect_well_formed(const std::vector<std::string>& lines, const Bytes& code, std::size_t length) {
    ASSERT_FALSE(lines.empty());
    ASSERT_LE(lines.size(), 2u);
    if (!std::regex_match(lines[0], raw_line)) {
        EXPECT_TRUE(std::regex_match(lines[0], instruction_line)) << lines[0];
        EXPECT_EQ(lines.size(), 1u);
        return;
    }
    Bytes shown = shown_bytes(lines[0]);
    if (lines.size() == 2) {
        if (std::regex_match(lines[1], second_raw_line)) {
            EXPECT_EQ(shown.size(), 2u);
            EXPECT_EQ(shown[1], 0xCB);
            const Bytes more = shown_bytes(lines[1]);
            shown.insert(shown.end(), more.begin(), more.end());
        } else {
            EXPECT_TRUE(std::regex_match(lines[1], comment_line)) << lines[1];
        }
    }
    ASSERT_LE(shown.size(), length);
    EXPECT_EQ(shown, Bytes(code.begin(), code.begin() + static_cast<std::ptrdiff_t>(shown.size())));
}

class PrefixedWalk : public ::testing::TestWithParam<Bytes> {};

TEST_P(PrefixedWalk, EveryFinalByteIsWellFormedAndTakesItsOwnBytes) {
    const Bytes& lead = GetParam();
    constexpr std::size_t trailing_nops = 4;
    for (unsigned op = 0; op < 256; ++op) {
        Bytes code = lead;
        code.push_back(static_cast<std::uint8_t>(op));
        code.insert(code.end(), trailing_nops, 0x00);
        const std::size_t length = instruction_length(lead, static_cast<std::uint8_t>(op));
        SCOPED_TRACE(::testing::PrintToString(Bytes(code.begin(), code.begin() + static_cast<std::ptrdiff_t>(length))));

        std::vector<std::string> lines = lines_of(listing_of(code));
        const std::size_t nops = code.size() - length;  // the bytes behind the instruction
        ASSERT_GT(lines.size(), nops);
        for (std::size_t i = lines.size() - nops; i < lines.size(); ++i) EXPECT_EQ(lines[i], "\tNOP");
        lines.resize(lines.size() - nops);
        expect_well_formed(lines, code, length);

        for (std::size_t cut = 1; cut < length; ++cut) {
            const Bytes part(code.begin(), code.begin() + static_cast<std::ptrdiff_t>(cut));
            EXPECT_EQ(listing_of(part), db_line(part)) << "cut after byte " << cut;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Leads, PrefixedWalk, ::testing::Values(
    Bytes{0xCB}, Bytes{0xED}, Bytes{0xDD}, Bytes{0xFD},
    Bytes{0xDD, 0xCB, 0x05}, Bytes{0xDD, 0xCB, 0xFE},
    Bytes{0xFD, 0xCB, 0x05}, Bytes{0xFD, 0xCB, 0xFE}));

}  // namespace
}  // namespace murke::test
