// The directory: -L listing, "--" selection, limits and damaged directories.
#include <gtest/gtest.h>

#include "driver/messages.hpp"
#include "support/shown.hpp"
#include "support/run_helpers.hpp"

namespace murke::test {
namespace {

// Feeds object files built byte by byte, sound or damaged, to the program as T.CRL and compares
// status, listing and output file. build_crl makes complete files, while directory_bytes makes a
// directory alone for cases where no module is needed. run_on stores the file in the caller's
// platform, so the test can look at the output file after the run. Each run has a platform of its
// own, which keeps its console text apart from that of other runs.
RunResult run_on(const Bytes& file, const std::vector<std::string>& arguments, FakePlatform& p) {
    p.files["T.CRL"] = std::string(file.begin(), file.end());
    return run_in_process(p, arguments);
}

TEST(Directory, ListingTabsAfterNamesOfEightAndFewerCharacters) {
    FakePlatform p;
    const Bytes file = build_crl({{"PRINTF"}, {"ABCDEFGH"}, {"X"}});
    const RunResult r = run_on(file, {"t", "-l"}, p);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(without_banner(r.console), "\tT.CRL\n\nPRINTF\t\tABCDEFGH\tX\t\t\n\t3 FUNCTION\n");
}

TEST(Directory, NamesEndAtTheirFirstZeroByte) {
    FakePlatform p;
    // The explicit length keeps the zero byte and the B behind it; built from the literal alone,
    // the string would end at A.
    const std::string function("A\0B", 3);
    const std::string needed("PQ\0", 3);  // a 00 inside the list would end it
    const Bytes file = build_crl({{function, {.needed = {needed}, .code = with_jump_table(1, {0xCD, 0x03, 0x00}),
                                              .relocations = {7}}}});
    const RunResult r = run_on(file, {"T"}, p);
    EXPECT_EQ(r.status, 0);
    // Size 9 is the 6-byte jump table for one needed function plus the 3-byte CALL; the table
    // counts but is not listed.
    EXPECT_EQ(without_banner(r.console), "\tFUNCTION\tA\n\t;size 9\n\tEXTERNAL\tPQ\n\tCALL\tPQ\n\tENDFUNC\n");
    FakePlatform q;
    EXPECT_EQ(without_banner(run_on(file, {"T", "-L"}, q).console), "\tT.CRL\n\nA\t\t\n\t1 FUNCTION\n");
}

TEST(Directory, ListingOfAnEmptyDirectoryAndToAFile) {
    FakePlatform p;
    Bytes file = directory_bytes({}, {});
    file.resize(768, 0);
    RunResult r = run_on(file, {"T", "-L"}, p);
    // The three newlines end the title, make the blank line and close the empty row of names.
    EXPECT_EQ(without_banner(r.console), "\tT.CRL\n\n\n\t0 FUNCTION\n");

    FakePlatform q;
    // -L wins over the selection: the directory is listed and MAIN is not disassembled.
    r = run_on(build_crl({{"MAIN"}}), {"T", "OUT", "-L", "--main"}, q);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(q.files["OUT"], "\tT.CRL\r\n\r\nMAIN\t\t\r\n\t1 FUNCTION\r\n\x1A");
}

TEST(Directory, EmptyDirectoryEndsLikeAfterTheLastFunction) {
    FakePlatform p;
    Bytes file = directory_bytes({}, {});
    file.resize(768, 0);
    const RunResult r = run_on(file, {"T", "OUT"}, p);
    EXPECT_EQ(r.status, 0);
    // With no function to print, the file is still created and holds just its end mark.
    EXPECT_EQ(p.files["OUT"], "\x1A");
}

TEST(Directory, SelectionTakesTheFirstOfTwoEqualNames) {
    FakePlatform p;
    // The two functions differ only in their code, so NOP in the listing proves that the first was
    // taken and HALT would betray the second.
    const RunResult r = run_on(build_crl({{"A", {.code = {0x00}}}, {"A", {.code = {0x76}}}}), {"T", "--a"}, p);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(without_banner(r.console), "\tFUNCTION\tA\n\t;size 1\n\tNOP\n\tENDFUNC\n");
}

TEST(Directory, SelectionOfAMissingName) {
    FakePlatform p;
    const RunResult r = run_on(build_crl({{"A"}}), {"T", "--printf"}, p);
    EXPECT_EQ(r.status, 1);
    // The message shows the name as it was searched for, in upper case.
    EXPECT_EQ(without_banner(r.console), shown(messages::function_not_found, "PRINTF"));
}

TEST(Directory, MoreThanSixtyThreeEntriesAreAllDisassembled) {
    std::vector<FunctionSpec> functions;
    for (int i = 0; i < 80; ++i) functions.push_back({"F" + std::to_string(i), {.code = {0x00}}});
    FakePlatform p;
    const RunResult r = run_on(build_crl(functions), {"T"}, p);
    EXPECT_EQ(r.status, 0);
    const std::string text = without_banner(r.console);
    EXPECT_NE(text.find("\tFUNCTION\tF79\n\t;size 1\n\tNOP\n\tENDFUNC\n"), std::string::npos);
    std::size_t count = 0;
    // Each search starts one character behind the last match, or it would find the same line for
    // ever.
    for (std::size_t at = 0; (at = text.find("\tENDFUNC\n", at)) != std::string::npos; ++at) ++count;
    EXPECT_EQ(count, 80u);
}

TEST(Directory, DamagedDirectoriesAreRefused) {
    const std::string refused = shown(messages::directory_broken, "T.CRL");
    // No terminator in the 768 bytes: names of 7 letters, each with its offset.
    Bytes endless;
    // One round adds 10 bytes: seven letters, an H whose top bit ends the name, and the offset
    // 0205H with its low byte first. 77 rounds give 770 bytes, and the cut to 768 takes away the
    // last offset.
    while (endless.size() < 768) {
        for (const char ch : std::string("ABCDEFG")) endless.push_back(static_cast<std::uint8_t>(ch));
        endless.insert(endless.end(), {'H' | 0x80, 0x05, 0x02});
    }
    endless.resize(768);
    // A file shorter than the directory area, ending inside a name.
    const Bytes short_file = {'M', 'A', 'I'};
    // A name of nine characters.
    const Bytes long_name = directory_bytes({"ABCDEFGHI"}, {0x205});
    for (const Bytes& file : {endless, short_file, long_name}) {
        FakePlatform p;
        const RunResult r = run_on(file, {"T", "-L"}, p);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(without_banner(r.console), refused);
    }
}

TEST(Directory, ShortFileWithTerminatorIsRead) {
    FakePlatform p;
    // The offset 4000H lies far past the end of this file, but -L needs the directory only, so
    // neither that nor the missing rest of the 768 bytes is an error.
    const RunResult r = run_on(directory_bytes({"F"}, {0x4000}), {"T", "-L"}, p);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(without_banner(r.console), "\tT.CRL\n\nF\t\t\n\t1 FUNCTION\n");
}

}  // namespace
}  // namespace murke::test
