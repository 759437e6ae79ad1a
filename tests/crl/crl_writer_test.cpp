// Writing CRL files: what the reader gets back, the file's fixed layout, and
// the limits refused.
#include <gtest/gtest.h>

#include "crl/crl_writer.hpp"
#include "crl/directory.hpp"
#include "crl/function_module.hpp"

namespace murke::test {
namespace {

// Checks write_crl in three ways: by loading its files again with the directory and module
// readers, by comparing a small file byte for byte, and by passing functions at and just beyond
// each limit. read_back joins the two readers: the directory gives each module's offset, and
// load_module fills a FunctionModule from there. An image has either bytes or problems, never
// both, so the tests look at the problems before they trust the bytes.
struct ReadBack {
    std::string name;
    std::vector<std::string> needed;
    std::vector<std::uint8_t> code;
    std::vector<std::uint16_t> relocations;
};

// Only the directory area goes to parse_directory, cut to the file's size if that is smaller. The
// checks are EXPECTs because an ASSERT cannot be used in a function that returns a value.
std::vector<ReadBack> read_back(const std::vector<std::uint8_t>& file) {
    std::vector<DirectoryEntry> entries;
    EXPECT_TRUE(parse_directory(std::span(file).first(std::min(file.size(), directory_area_size)), entries));
    std::vector<ReadBack> functions;
    // One module serves all entries, so what is needed from it is copied out before the next load.
    FunctionModule module;
    ByteRecords source(file);
    for (const DirectoryEntry& entry : entries) {
        EXPECT_EQ(load_module(source, entry.module_offset, module), std::nullopt) << entry.name;
        ReadBack f{entry.name, module.externals, {}, {}};
        for (std::size_t i = 0; i < module.code_length; ++i) f.code.push_back(code_byte(module, i));
        // Only the first relocation_count elements belong to this module.
        f.relocations.assign(module.relocations.begin(), module.relocations.begin() + module.relocation_count);
        functions.push_back(f);
    }
    return functions;
}

TEST(CrlWriter, ReaderGetsTheModulesBack) {
    // The relocations are given out of order and the names partly in lower case; they come back
    // sorted and in upper case. Two needed functions make a table of 3 + 2 * 3 = 9 bytes, so the
    // code's operands lie at 10 and 13.
    const std::vector<CrlFunction> functions = {
        {"putchar", {"RAWIO", "exit"}, {0x21, 0x0C, 0x00, 0xCD, 0x03, 0x00, 0xC9}, {13, 10}},
        {"G", {}, {0x76}, {}},
    };
    const CrlImage image = write_crl(functions);
    ASSERT_TRUE(image.problems.empty());
    const auto back = read_back(image.bytes);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].name, "PUTCHAR");
    EXPECT_EQ(back[0].needed, (std::vector<std::string>{"RAWIO", "EXIT"}));
    // JP to the table's end, one JP 0 per needed function, then the code.
    EXPECT_EQ(back[0].code, (std::vector<std::uint8_t>{0xC3, 9, 0, 0xC3, 0, 0, 0xC3, 0, 0, 0x21, 0x0C, 0x00, 0xCD,
                                                       0x03, 0x00, 0xC9}));
    EXPECT_EQ(back[0].relocations, (std::vector<std::uint16_t>{10, 13}));  // sorted
    EXPECT_EQ(back[1].name, "G");
    EXPECT_TRUE(back[1].needed.empty());
    // A function that needs nothing has no table, so its code starts at 0.
    EXPECT_EQ(back[1].code, (std::vector<std::uint8_t>{0x76}));
}

TEST(CrlWriter, DirectoryModulesAndPadding) {
    const std::vector<CrlFunction> functions = {{"AB", {"X"}, {0xC9}, {}}, {"C", {}, {0x00, 0xC9}, {}}};
    const std::vector<std::uint8_t> file = write_crl(functions).bytes;
    // AB: list "X", zero, length 7, 7 code bytes, count 1, entry 1: 15 bytes.
    const std::vector<std::uint8_t> directory = {'A', 'B' | 0x80, 0x05, 0x02, 'C' | 0x80, 0x14, 0x02, 0x80, 0x1B, 0x02};
    EXPECT_TRUE(std::equal(directory.begin(), directory.end(), file.begin()));
    EXPECT_TRUE(std::all_of(file.begin() + 10, file.begin() + 0x205, [](std::uint8_t b) { return b == 0; }));
    // The relocation 1 is the operand of the JP that opens the table. The writer adds it itself,
    // as AB was given none; read_back above shows that the reader does not hand it out.
    const std::vector<std::uint8_t> ab = {'X' | 0x80, 0, 7, 0, 0xC3, 6, 0, 0xC3, 0, 0, 0xC9, 1, 0, 1, 0};
    EXPECT_TRUE(std::equal(ab.begin(), ab.end(), file.begin() + 0x205));
    // The modules end at 21BH, which is 539, and the file is filled up to the next multiple of
    // 128.
    ASSERT_EQ(file.size(), 640u);
    EXPECT_TRUE(std::all_of(file.begin() + 0x21B, file.end(), [](std::uint8_t b) { return b == 0x1A; }));
}

TEST(CrlWriter, LimitsAreRefused) {
    // Runs the writer for its problems alone and checks on the way that a refused image has no
    // bytes.
    const auto problems_of = [](std::vector<CrlFunction> functions) {
        const CrlImage image = write_crl(functions);
        EXPECT_TRUE(image.bytes.empty() || image.problems.empty());
        return image.problems;
    };
    struct Case {
        CrlFunction function;
        std::string text;
    };
    // Each function breaks a single limit, so exactly one problem is expected. In the last case
    // the word at 1 would need bytes 1 and 2, but the code ends after byte 1.
    const std::vector<Case> cases = {
        {{"", {}, {0xC9}, {}}, "function name '' is not 1 to 8 characters of 7-bit ASCII"},
        {{"NINECHARS", {}, {0xC9}, {}}, "function name 'NINECHARS' is not 1 to 8 characters of 7-bit ASCII"},
        {{"F", {"\xB1"}, {0xC9}, {}}, "needed function name '\xB1' is not 1 to 8 characters of 7-bit ASCII"},
        {{"F", {}, std::vector<std::uint8_t>(5869, 0), {}}, "the code is 5869 bytes long, more than the 5868 that murke reads"},
        {{"F", {}, std::vector<std::uint8_t>(4002, 0), std::vector<std::uint16_t>(2001, 0)},
         "the code has 2001 relocated words, more than the 2000 that murke reads"},
        {{"F", {}, {0, 0}, {1}}, "a relocated word lies outside the code"},
    };
    for (const Case& c : cases) {
        const auto problems = problems_of({c.function});
        ASSERT_EQ(problems.size(), 1u) << c.text;
        EXPECT_EQ(problems[0].function, 0u);
        EXPECT_EQ(problems[0].text, c.text);
    }
    // The largest sizes themselves are accepted; the same relocation given 2000 times is no
    // problem here.
    EXPECT_TRUE(problems_of({{"F", {}, std::vector<std::uint8_t>(5868, 0), std::vector<std::uint16_t>(2000, 0)}}).empty());
    EXPECT_TRUE(problems_of({{"\x1D", {}, {0xC9}, {}}}).empty());  // a real file names a function so

    // 64 entries of 6-character names take 515 bytes with the end.
    std::vector<CrlFunction> many(64, CrlFunction{"ABCDEF", {}, {0xC9}, {}});
    // An entry takes 6 + 2 bytes and the end 3, so 64 * 8 + 3 = 515. Without one entry it is 507,
    // which fits.
    auto problems = problems_of(many);
    ASSERT_EQ(problems.size(), 1u);
    // No single function is at fault, so the problem has this marker in place of an index.
    EXPECT_EQ(problems[0].function, CrlWriteProblem::whole_file);
    EXPECT_EQ(problems[0].text, "the directory of 64 functions takes 515 bytes, more than its 512");
    many.pop_back();
    EXPECT_TRUE(problems_of(many).empty());

    // Twelve functions of 5868 bytes reach past 64 KiB.
    problems = problems_of(std::vector<CrlFunction>(12, CrlFunction{"F", {}, std::vector<std::uint8_t>(5868, 0), {}}));
    ASSERT_EQ(problems.size(), 1u);
    // Each module takes 1 + 2 + 5868 + 2 = 5873 bytes, and the first starts at 205H, which is 517:
    // 517 + 12 * 5873 = 70993.
    EXPECT_EQ(problems[0].text, "the modules end at byte 70993, past the 65535 that the directory's offsets reach");
}

}  // namespace
}  // namespace murke::test
