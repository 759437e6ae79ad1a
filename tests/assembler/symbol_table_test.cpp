// Names are told apart by their keys up to eight characters and by their
// text beyond, and found in either case, however the table grows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "assembler/expression.hpp"
#include "assembler/listing_syntax.hpp"

namespace murke::test {
namespace {

std::string lower_text(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    return out;
}

// Each of these is a name of its own: lengths around the key's eight
// characters and the overlapping words of four to seven, names alike but for
// their length or their last character, two long names of one key (their
// halves swapped), and the name characters other than letters.
const std::vector<std::string> distinct_names = {
    "A",        "AB",        "ABC",       "ABCD",      "ABBB",       "ABBBB",     "ABBBBB",
    "ABBBBBB",  "ABBBBBBB",  "ABBBBBBBB", "ABCDEFGH",  "ABCDEFGHI",  "ABCDEFGHJ", "ABCDEFGHIJKLMNOP",
    "ABCDEFGHIJKLMNOQ",      "IJKLMNOPABCDEFGH",       "Z0000",      "Z0001",     "Z1000",
    "Z9999",    "Z000",      "Z00000",    "Z00?0",     "Z0A00",      "Z0_00",     "Y0000",
    "_",        "?",         "@",         "A_",        "A?",         "A@",        "A0",
    "_?@9",     "LONGER_NAME_1",          "LONGER_NAME_2",
};

TEST(SymbolTable, NamesAreToldApartAndFoundInEitherCase) {
    SymbolTable table;
    clear_symbols(table);
    for (std::size_t i = 0; i < distinct_names.size(); ++i) {
        const auto [symbol, fresh] = add_symbol(table, distinct_names[i], Symbol{{}, true}, i);
        EXPECT_TRUE(fresh) << distinct_names[i];
        EXPECT_EQ(symbol_line(table, *symbol), i);
    }
    std::vector<std::string> lower;
    for (const std::string& name : distinct_names) lower.push_back(lower_text(name));
    for (std::size_t i = 0; i < distinct_names.size(); ++i) {
        for (const std::string& name : {distinct_names[i], lower[i]}) {
            const Symbol* found = find_symbol(table, name);
            ASSERT_NE(found, nullptr) << name;
            EXPECT_EQ(symbol_line(table, *found), i) << name;
            EXPECT_EQ(find_symbol(table, name, name_key(name)), found) << name;
        }
        const auto [again, fresh] = add_symbol(table, lower[i], Symbol{{}, true}, 999);
        EXPECT_FALSE(fresh) << lower[i];
        EXPECT_EQ(symbol_line(table, *again), i) << lower[i];
    }
    for (const std::string_view absent : {"B", "ABCDE", "ABCDEFG", "ABCDEFGHK", "ABCDEFGHIJKLMNO", "Z0002", "A1"}) {
        EXPECT_EQ(find_symbol(table, absent), nullptr) << absent;
    }
    clear_symbols(table);
    for (const std::string& name : distinct_names) EXPECT_EQ(find_symbol(table, name), nullptr) << name;
}

TEST(SymbolTable, EveryNameStaysFoundAsTheTableGrows) {
    std::vector<std::string> names;
    for (int i = 0; i < 5000; ++i) names.push_back((i % 2 ? "l" : "Label") + std::to_string(i));
    SymbolTable table;
    for (int round = 0; round < 2; ++round) {
        clear_symbols(table);
        for (std::size_t i = 0; i < names.size(); ++i) {
            EXPECT_TRUE(add_symbol(table, names[i], Symbol{{}, true}, i).second) << names[i];
        }
        for (std::size_t i = 0; i < names.size(); ++i) {
            const Symbol* found = find_symbol(table, upper_text(names[i]));
            ASSERT_NE(found, nullptr) << names[i];
            EXPECT_EQ(symbol_line(table, *found), i);
        }
    }
}

// The names murke gives its labels are kept by their number; a name of
// another form that resembles one is no numbered label.
TEST(SymbolTable, TheNumberOfALabelNameIsReadFromItsKey) {
    const std::vector<std::pair<std::string_view, std::size_t>> cases = {
        {"Z0000", 0},    {"z0009", 9}, {"Z0010", 10}, {"Z1234", 1234}, {"Z9999", 9999},
        {"Z000", no_label_number},     {"Z00000", no_label_number}, {"Z00?0", no_label_number},
        {"Z0A00", no_label_number},    {"Z12_4", no_label_number},  {"Z123@", no_label_number},
        {"Y1234", no_label_number},    {"ZZ123", no_label_number},  {"Z1234Z0000", no_label_number},
    };
    for (const auto& [name, number] : cases) EXPECT_EQ(label_number(name_key(name)), number) << name;
}

// A generation's number comes back after 2^32 of them: what was in use
// under it then must not be found again.
TEST(SymbolTable, AGenerationThatComesBackFindsNothingOfItsFirstTurn) {
    SymbolTable table;  // in its first generation, to which the count returns
    add_symbol(table, "Z0001", Symbol{{}, true}, 1);
    add_symbol(table, "NAME", Symbol{{}, true}, 2);
    table.generation = ~std::uint32_t{0};
    clear_symbols(table);
    EXPECT_EQ(find_symbol(table, "Z0001"), nullptr);
    EXPECT_EQ(find_symbol(table, "NAME"), nullptr);
}

// An operand of up to eight characters is a name alone, looked up by its key,
// only when every one of its characters is a name character: one that is not,
// at any place, makes it an expression, here a malformed one. Each text lies
// in a buffer of its exact size, so that a read beyond it is caught.
TEST(SymbolTable, AShortOperandIsANameAloneOnlyWhenAllItsCharactersAre) {
    const SymbolTable table;
    Evaluation e;
    for (std::size_t length = 1; length <= longest_keyed_name; ++length) {
        const auto text = std::make_unique<char[]>(length);
        const std::string_view operand(text.get(), length);
        std::fill_n(text.get(), length, 'A');
        evaluate(operand, table, 0, e);
        EXPECT_EQ(e.name_key, name_key(operand)) << operand;
        ASSERT_EQ(e.undefined.size(), 1u) << operand;
        for (std::size_t at = 0; at < length; ++at) {
            std::fill_n(text.get(), length, 'A');
            text[at] = '.';
            evaluate(operand, table, 0, e);
            EXPECT_EQ(e.name_key, 0u) << operand;
            EXPECT_FALSE(e.error.empty()) << operand;
        }
    }
}

}  // namespace
}  // namespace murke::test
