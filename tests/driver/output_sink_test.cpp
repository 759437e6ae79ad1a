// The output file: text mode, end mark, appending, one open file, full disk.
#include <gtest/gtest.h>

#include "driver/messages.hpp"
#include "support/shown.hpp"
#include "support/run_helpers.hpp"

namespace murke::test {
namespace {

// Runs the program in process on a FakePlatform, then compares the output file, the console text
// and the exit status with what is expected. A test first fills the platform's files and sets its
// limits, such as the room on the disk, and then starts the run. Many tests share one input of
// three functions and one expected listing, so a change to either must be matched in the other.
const std::string banner_and_credit =
    std::string(shown(messages::banner)) + "\t\t\t(C) 2026 MURKE-x developers\n\n";

// TWO's three bytes of code follow a jump table of six, which gives the listed size of 9. The CALL
// is at offset 6 and its operand at 7, the offset named as relocation. The operand, 3, is the
// table's entry for ONE, so the listing shows CALL ONE.
FakePlatform platform_with_functions() {
    FakePlatform p;
    const Bytes file = build_crl({{"ONE", {.code = {0x00}}},
                                  {"TWO", {.needed = {"ONE"}, .code = with_jump_table(1, {0xCD, 0x03, 0x00}),
                                           .relocations = {7}}},
                                  {"THREE", {.code = {0x76}}}});
    p.files["T.CRL"] = std::string(file.begin(), file.end());
    return p;
}

const std::string listing_in_file =
    "\tFUNCTION\tONE\r\n\t;size 1\r\n\tNOP\r\n\tENDFUNC\r\n\r\n"
    "\tFUNCTION\tTWO\r\n\t;size 9\r\n\tEXTERNAL\tONE\r\n\tCALL\tONE\r\n\tENDFUNC\r\n\r\n"
    "\tFUNCTION\tTHREE\r\n\t;size 1\r\n\tHALT\r\n\tENDFUNC\r\n\x1A";

TEST(OutputFile, HoldsTheListingInTextModeWithOneEndMark) {
    FakePlatform p = platform_with_functions();
    const RunResult r = run_in_process(p, {"T", "OUT.ASM"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(p.files["OUT.ASM"], listing_in_file);
    // Three backspaces go back over "ing" and "ed " overwrites it, so a terminal ends up showing
    // "created".
    EXPECT_EQ(r.console, banner_and_credit + shown(messages::writing_to, "OUT.ASM") +
                             "\t[ONE]creating\b\b\bed \n\t[TWO]creating\b\b\bed \n\t[THREE]creating\b\b\bed \n");
    EXPECT_EQ(p.most_open_files, 1);
}

TEST(OutputFile, QuietRunShowsNoProgress) {
    FakePlatform p = platform_with_functions();
    const RunResult r = run_in_process(p, {"T", "OUT.ASM", "-g"});
    EXPECT_EQ(r.console, banner_and_credit + shown(messages::writing_to, "OUT.ASM"));
    EXPECT_EQ(p.files["OUT.ASM"], listing_in_file);
}

TEST(OutputFile, AppendingDropsTheOldEndMarkAndStartsWithAnEmptyLine) {
    FakePlatform p = platform_with_functions();
    p.files["OUT.ASM"] = "old\r\n\x1A";
    EXPECT_EQ(run_in_process(p, {"T", "OUT.ASM", "-a"}).status, 0);
    EXPECT_EQ(p.files["OUT.ASM"], "old\r\n\r\n" + listing_in_file);

    FakePlatform fresh = platform_with_functions();
    // A file that does not exist yet still gets the leading empty line, and -A works like -a.
    EXPECT_EQ(run_in_process(fresh, {"T", "NEW.ASM", "-A"}).status, 0);
    EXPECT_EQ(fresh.files["NEW.ASM"], "\r\n" + listing_in_file);
}

TEST(OutputFile, WithoutAppendAnExistingFileIsReplaced) {
    FakePlatform p = platform_with_functions();
    p.files["OUT.ASM"] = "old\r\n\x1A";
    EXPECT_EQ(run_in_process(p, {"T", "OUT.ASM"}).status, 0);
    EXPECT_EQ(p.files["OUT.ASM"], listing_in_file);
}

TEST(OutputFile, CannotBeCreated) {
    FakePlatform p = platform_with_functions();
    p.output_opens_allowed = 0;
    RunResult r = run_in_process(p, {"T", "OUT.ASM"});
    EXPECT_EQ(r.status, 1);
    // The message is the whole console text: a failed open is reported before any banner is
    // printed.
    EXPECT_EQ(r.console, shown(messages::output_not_created, "OUT.ASM"));
}

TEST(OutputFile, FullDiskIsReportedAndEndsWithStatusOne) {
    // The disk fills while a module is loaded (the buffer is written out) and
    // while a long listing fills the buffer during an emit.
    for (const std::size_t room : {std::size_t{10}, std::size_t{600}}) {
        FakePlatform p;
        // Each NOP takes 6 bytes in the file, so F's listing needs over 2400. Room for 10 bytes
        // ends inside the 13-byte FUNCTION line; room for 600 ends among the NOPs, after 25 bytes
        // of heading and 95 whole lines.
        const Bytes file = build_crl({{"F", {.code = Bytes(400, 0x00)}}, {"G", {.code = {0x00}}}});
        p.files["T.CRL"] = std::string(file.begin(), file.end());
        p.disk_left = room;
        const RunResult r = run_in_process(p, {"T", "OUT.ASM", "-g"});
        EXPECT_EQ(r.status, 1) << room;
        EXPECT_NE(r.console.find(shown(messages::disk_full)), std::string::npos) << room;
        EXPECT_EQ(p.files["OUT.ASM"].size(), room);
    }
}

TEST(OutputFile, NotFoundFunctionClosesTheFileWithoutEndMark) {
    FakePlatform p = platform_with_functions();
    const RunResult r = run_in_process(p, {"T", "OUT.ASM", "--nosuch"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.console.find(shown(messages::function_not_found, "NOSUCH")), std::string::npos);
    // The output file has already been created when the name is looked up, so it stays behind
    // empty, and it must be closed on this path too.
    EXPECT_EQ(p.files["OUT.ASM"], "");
    EXPECT_EQ(p.open_files, 0);
}

TEST(OutputFile, SelectedFunctionToFileEndsWithEndMarkAndNoProgress) {
    FakePlatform p = platform_with_functions();
    const RunResult r = run_in_process(p, {"T", "OUT.ASM", "--two"});
    EXPECT_EQ(r.status, 0);
    // ONE is still named as the external although it is not listed itself. No empty line stands
    // before the end mark, as that separates functions.
    EXPECT_EQ(p.files["OUT.ASM"], "\tFUNCTION\tTWO\r\n\t;size 9\r\n\tEXTERNAL\tONE\r\n\tCALL\tONE\r\n\tENDFUNC\r\n\x1A");
    EXPECT_EQ(r.console, banner_and_credit + shown(messages::writing_to, "OUT.ASM"));
}

TEST(Console, NeverGetsTheEndMark) {
    FakePlatform p = platform_with_functions();
    const RunResult r = run_in_process(p, {"T"});
    EXPECT_EQ(r.console.find('\x1A'), std::string::npos);
}

}  // namespace
}  // namespace murke::test

namespace murke::test {
namespace {

TEST(OutputFile, ClosedStandardOutputEndsTheConsoleListingAtItsFirstFailedWrite) {
    FakePlatform p;
    const Bytes file = build_crl({{"F", {.code = Bytes(400, 0x00)}}, {"G", {.code = {0x00}}}});
    p.files["T.CRL"] = std::string(file.begin(), file.end());
    p.console_left = 10;
    const RunResult r = run_in_process(p, {"T"});
    EXPECT_EQ(r.status, 1);
    // These are exactly the 10 bytes allowed by console_left; nothing of the listing may follow
    // the failed write.
    EXPECT_EQ(p.out, "\tFUNCTION\t");
    EXPECT_EQ(without_banner(p.err), "") << "no message: the reader is gone";
}

TEST(OutputFile, NoRegularFileKeepsWhatItHeldUnderAppend) {
    // A FIFO's bytes are its reader's: -A finds no end mark to remove.
    FakePlatform p = platform_with_functions();
    p.not_regular = {"OUT"};
    // In a regular file this last byte would be dropped as the old end mark; here it must stay in
    // front of the new output.
    p.files["OUT"] = "\x1A";
    const RunResult r = run_in_process(p, {"T", "OUT", "-g", "-a"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(p.files["OUT"], "\x1A\r\n" + listing_in_file);
}

}  // namespace
}  // namespace murke::test
