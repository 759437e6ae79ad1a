// The library through its public headers alone: a CRL file from its bytes
// to the lines of its functions, and the misuse it refuses.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <variant>

#include "murke/murke.hpp"
#include "support/crl_builder.hpp"
#include "support/sample_crl.hpp"

namespace murke::test {
namespace {

Function load(const CrlFile& file, std::string_view name) {
    const DirectoryEntry* entry = file.find(name);
    EXPECT_TRUE(entry) << name;
    auto loaded = file.load(*entry);
    EXPECT_TRUE(std::holds_alternative<Function>(loaded)) << name;
    return std::move(std::get<Function>(loaded));
}

TEST(Library, ListsEveryFunctionOfAFile) {
    const auto file = CrlFile::read(sample_crl());
    ASSERT_TRUE(file);
    ASSERT_EQ(file->functions().size(), 2u);
    StringSink sink;
    for (const DirectoryEntry& entry : file->functions()) load(*file, entry.name).print_listing(sink);
    EXPECT_EQ(sink.text,
              "\tFUNCTION\tMAIN\n\t;size 44\n\tEXTERNAL\tPRINTF\n\tEXTERNAL\tGREET\n"
              "\tLD\tHL,Z0000\n\tJP\tZ0001\nZ0000:\tDB\t'Hello from MURKE-x',0AH\n\tDB\t0\n"
              "Z0001:\tPUSH\tHL\n\tCALL\tPRINTF\n\tPOP\tDE\n\tCALL\tGREET\n\tRET\n\tENDFUNC\n"
              "\tFUNCTION\tGREET\n\t;size 26\n"
              "Z0000:\tCALL\t030AH\t;ma1toh\n\tLD\tB,03H\n\tLD\tA,(HL)\n\tCP\t0AH\n\tJR\tZ,$+7D\n"
              "\tCALL\t014DH\t;LDEI\n\tDW\t300\n\tDJNZ\t$-10D\n\tBIT\t7,(IX+5D)\n\tLDIR\t\n\tJP\tZ0000\n"
              "\tENDFUNC\n");
}

// A function holds its own code, externals and labels: it outlives the
// file, and its instructions name its externals.
TEST(Library, AFunctionDecodesOnItsOwn) {
    std::optional<Function> main_function;
    {
        const auto file = CrlFile::read(sample_crl());
        ASSERT_TRUE(file);
        main_function.emplace(load(*file, "MAIN"));
    }
    EXPECT_EQ(main_function->name(), "MAIN");
    EXPECT_EQ(main_function->size(), 44u);
    EXPECT_EQ(main_function->externals(), (std::vector<std::string>{"PRINTF", "GREET"}));
    DecodeCursor cursor{main_function->code_start()};
    EXPECT_EQ(print_instruction(main_function->decode(cursor)), "LD\tHL,Z0000");
    const Instruction jump = main_function->decode(cursor);
    EXPECT_EQ(print_instruction(jump), "JP\tZ0001");
    EXPECT_EQ(jump.operands[0].referent, Referent::label);
}

TEST(Library, RefusesWhatCannotBeRead) {
    Bytes broken_directory(768, 'A');
    EXPECT_FALSE(CrlFile::read(broken_directory));
    EXPECT_FALSE(CrlFile::read({}));

    ModuleSpec too_many_labels{.code = Bytes(4002, 0)};
    for (std::uint16_t i = 0; i <= 2000; ++i) too_many_labels.relocations.push_back(static_cast<std::uint16_t>(2 * i));
    Bytes cut_off = build_crl({{"F", {.code = Bytes(200, 0)}}});
    cut_off.resize(cut_off.size() - 150);
    const std::vector<std::pair<Bytes, LoadError>> cases = {
        {build_crl({{"F", {.code = Bytes(5869, 0)}}}), LoadError::function_too_large},
        {build_crl({{"F", too_many_labels}}), LoadError::too_many_labels},
        {build_crl({{"F", {.needed = {"NINECHARS"}, .code = jump_table(1)}}}), LoadError::needed_name_too_long},
        // A file cut off inside a module gives no function to ask for a size or to decode.
        {cut_off, LoadError::file_cut_off},
    };
    for (const auto& [bytes, error] : cases) {
        const auto file = CrlFile::read(bytes);
        ASSERT_TRUE(file);
        const auto loaded = file->load(file->functions().at(0));
        ASSERT_TRUE(std::holds_alternative<LoadError>(loaded)) << to_string(error);
        EXPECT_EQ(std::get<LoadError>(loaded), error) << to_string(error);
    }
}

TEST(Library, EveryLoadErrorHasItsOwnText) {
    std::set<std::string_view> texts;
    for (int e = 0; e <= static_cast<int>(LoadError::file_cut_off); ++e) texts.insert(to_string(static_cast<LoadError>(e)));
    EXPECT_EQ(texts.size(), 7u);
    EXPECT_EQ(texts.count(""), 0u);
}

// A cursor past the code, or one that another function's decoding moved on,
// reads nothing outside this function.
TEST(Library, ACursorOutsideTheFunctionDecodesNothing) {
    const auto file = CrlFile::read(sample_crl());
    ASSERT_TRUE(file);
    const Function greet = load(*file, "GREET");
    DecodeCursor past{greet.size()};
    const Instruction none = greet.decode(past);
    EXPECT_EQ(none.status, DecodeStatus::cut_off);
    EXPECT_EQ(none.length, 0);
    DecodeCursor foreign{greet.code_start(), 60000};
    EXPECT_EQ(print_instruction(greet.decode(foreign)), "CALL\t030AH\t;ma1toh");
}

}  // namespace
}  // namespace murke::test
