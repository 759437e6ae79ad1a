// -E: the listing complete for re-assembly. A module with every kind of
// relocated word that the default listing misses, listed with and without
// it; the -E listing assembles to the same module.
#include <gtest/gtest.h>

#include <variant>

#include "assembler/assembler.hpp"
#include "assembler/check.hpp"
#include "murke/murke.hpp"
#include "support/crl_builder.hpp"

namespace murke::test {
namespace {

std::string whole_listing(const Bytes& file, bool complete) {
    const auto crl = CrlFile::read(file);
    EXPECT_TRUE(crl);
    StringSink sink;
    for (const DirectoryEntry& entry : crl->functions()) {
        auto loaded = crl->load(entry);
        EXPECT_TRUE(std::holds_alternative<Function>(loaded));
        ListingOptions options;
        options.decode.complete = complete;
        std::get<Function>(loaded).print_listing(sink, options);
    }
    return sink.text;
}

// Offsets from 6, behind the table of one needed function, whose JP goes
// to the table's end as the compiler's do.
const Bytes missed_words = build_crl({{"F", {.needed = {"PUTS"},
                                            .code = {
                                                0xC3, 0x06, 0x00, 0xC3, 0x00, 0x00,
                                                0x21, 0x1C, 0x00,  // 6: LD HL,end of the code (entry 2)
                                                0x2A, 0x04, 0x00,  // 9: LD HL,(PUTS+1) (entry 1)
                                                0x3E, 0x06, 0x00,  // 12: LD A,06H crossing the word at 13
                                                0xC9, 0x27, 'q', 'u', 'o', 't', 'e', 'd', 0x27, ' ', 'i', 't', 0,
                                            },
                                            // Unsorted: the default listing matches 10, then misses 7.
                                            .relocations = {10, 7, 13}}}});

TEST(CompleteListing, NamesEveryRelocatedWord) {
    EXPECT_EQ(whole_listing(missed_words, false),
              "\tFUNCTION\tF\n\t;size 28\n\tEXTERNAL\tPUTS\n"
              "Z0002:\tLD\tHL,001CH\n\tLD\tHL,(Z0000)\n\tLD\tA,06H\n\tNOP\n"
              "\tRET\n\tDB\t''quoted',027H,' it'\n\tDB\t0\n\tENDFUNC\n");
    EXPECT_EQ(whole_listing(missed_words, true),
              "\tFUNCTION\tF\n\t;size 28\n\tEXTERNAL\tPUTS\nZ0000\tEQU\tPUTS+1\n"
              "Z0002:\tLD\tHL,Z0001\n\tLD\tHL,(Z0000)\n\tDB\t03EH\n\tDW\tZ0002\n"
              "\tRET\n\tDB\t027H,'quoted',027H,' it'\n\tDB\t0\nZ0001\tEQU\t$\n\tENDFUNC\n");
}

TEST(CompleteListing, AssemblesToTheSameModule) {
    const std::vector<SourceText> sources = {{"f.asm", whole_listing(missed_words, true)}};
    const Assembly assembly = assemble(sources);
    ASSERT_FALSE(has_errors(assembly));
    const CheckReport report = check_against(assembly.functions, missed_words);
    EXPECT_TRUE(report.all_same) << report.lines.at(0);
}

// Where the default listing misses nothing, -E changes nothing.
TEST(CompleteListing, IsTheDefaultWhereNothingWasMissed) {
    const Bytes file = build_crl({{"G", {.needed = {"PUTS"},
                                        .code = with_jump_table(1, {0x21, 0x0C, 0x00, 0xCD, 0x03, 0x00, 0xC9}),
                                        .relocations = {7, 10}}}});
    EXPECT_EQ(whole_listing(file, true), whole_listing(file, false));
}

}  // namespace
}  // namespace murke::test
