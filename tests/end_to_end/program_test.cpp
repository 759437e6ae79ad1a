// The built program: exact bytes on standard output and in the output file,
// exit statuses, real files.
#include <gtest/gtest.h>

#include <filesystem>

#include "driver/messages.hpp"
#include "support/shown.hpp"
#include "support/corpus.hpp"
#include "support/run_helpers.hpp"
#include "support/sample_crl.hpp"
#include "support/temp_dir.hpp"

namespace murke::test {
namespace {

// Starts the built program as a separate process in a temporary directory and checks its real
// output streams, files and exit status. The listing goes to standard output or to the named file,
// while the banner, progress and messages go to standard error, so the tests check the two streams
// apart. Input files are written to the directory before the run, and output files are read back
// after it.
const std::string banner = std::string(shown(messages::banner)) + "\t\t\t(C) 2026 MURKE-x developers\n\n";

TEST(Program, UsageWithoutArguments) {
    TempDir dir;
    const ProcessResult r = run_binary({}, dir.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    // The usage text goes to standard error. This check has to stop the test on short output,
    // because the subtraction below would wrap around and substr would throw.
    ASSERT_GE(r.err.size(), 32u);
    EXPECT_EQ(r.err.substr(0, 13), "USAGE: MURKE ");
    EXPECT_EQ(r.err.substr(r.err.size() - 32), "\n\t\t\t(C) 2026 MURKE-x developers\n");
}

TEST(Program, ShippedSampleIsWhatTheBuilderMakes) {
    const std::string shipped = read_file(std::string(MURKE_SOURCE_DIR) + "/examples/HELLO.CRL");
    const Bytes made = sample_crl();
    // The shipped file must equal the builder's result byte for byte, so a change to sample_crl()
    // needs a new HELLO.CRL as well.
    EXPECT_EQ(shipped, std::string(made.begin(), made.end()));
}

TEST(Program, ListingToAFileInTextModeWithProgressOnTheConsole) {
    TempDir dir;
    write_file(dir.file("hello.crl"), sample_crl());
    // HELLO must find hello.crl although the case differs, while the output name is used as typed.
    const ProcessResult r = run_binary({"HELLO", "out.asm"}, dir.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, banner + shown(messages::writing_to, "out.asm") +
                         "\t[MAIN]creating\b\b\bed \n\t[GREET]creating\b\b\bed \n");
    const std::string file = read_file(dir.file("out.asm"));
    EXPECT_EQ(file.substr(0, 16), "\tFUNCTION\tMAIN\r\n");
    EXPECT_EQ(file.substr(file.size() - 11), "\tENDFUNC\r\n\x1A");
    EXPECT_EQ(file.back(), '\x1A');
    // The first end mark found is the last byte, so there is exactly one.
    EXPECT_EQ(file.find('\x1A'), file.size() - 1);
    EXPECT_EQ(file.find("\n"), file.find("\r\n") + 1);
}

TEST(Program, ConsoleListingEqualsTheFileWithoutCarriageReturns) {
    TempDir dir;
    write_file(dir.file("HELLO.CRL"), sample_crl());
    const ProcessResult console = run_binary({"hello.crl"}, dir.path());
    (void)run_binary({"hello.crl", "out", "-g"}, dir.path());
    std::string file = read_file(dir.file("out"));
    std::string lines;
    // The last byte, the end mark, is left out, as the console does not get one.
    for (const char c : file.substr(0, file.size() - 1)) {
        if (c != '\r') lines += c;
    }
    EXPECT_EQ(console.out, lines);
    EXPECT_EQ(console.err, banner);
}

TEST(Program, StatusOneForErrors) {
    TempDir dir;
    EXPECT_EQ(run_binary({"missing"}, dir.path()).status, 1);
    EXPECT_EQ(run_binary({"-L"}, dir.path()).status, 1);
    write_file(dir.file("HELLO.CRL"), sample_crl());
    EXPECT_EQ(run_binary({"HELLO", "--nosuch"}, dir.path()).status, 1);
    EXPECT_EQ(run_binary({"HELLO", "no/such/dir/out"}, dir.path()).status, 1);
}

TEST(Program, FullDiskIsReportedWithStatusOne) {
    // /dev/full is a Linux device that fails every write with "no space left", so a full disk can
    // be tested without filling one.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    TempDir dir;
    write_file(dir.file("HELLO.CRL"), sample_crl());
    const ProcessResult r = run_binary({"HELLO", "/dev/full"}, dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(shown(messages::disk_full)), std::string::npos);
}

TEST(Program, AppendAddsToAnEarlierListing) {
    TempDir dir;
    write_file(dir.file("HELLO.CRL"), sample_crl());
    (void)run_binary({"HELLO", "out", "--greet"}, dir.path());
    const std::string first = read_file(dir.file("out"));
    (void)run_binary({"HELLO", "out", "--greet", "-a"}, dir.path());
    const std::string both = read_file(dir.file("out"));
    // The first listing loses its end mark, an empty line follows, and the second listing brings
    // its own mark.
    EXPECT_EQ(both, first.substr(0, first.size() - 1) + "\r\n" + first);
}

TEST(Program, EveryCorpusFileDisassemblesAndEveryFunctionEnds) {
    const auto files = corpus_files();
    if (files.empty()) GTEST_SKIP() << corpus_skip_reason();
    TempDir dir;
    for (const std::string& path : files) {
        const ProcessResult r = run_binary({path}, dir.path());
        EXPECT_EQ(r.status, 0) << path;
        std::size_t functions = 0;
        std::size_t ends = 0;
        // The step past each match makes the next search start behind it; without it the loop
        // would find the same line for ever.
        for (std::size_t at = 0; (at = r.out.find("\tFUNCTION\t", at)) != std::string::npos; ++at) ++functions;
        for (std::size_t at = 0; (at = r.out.find("\tENDFUNC\n", at)) != std::string::npos; ++at) ++ends;
        EXPECT_GT(functions, 0u) << path;
        EXPECT_EQ(functions, ends) << path;
        EXPECT_EQ(r.out.substr(r.out.size() - 9), "\tENDFUNC\n") << path;
    }
}

}  // namespace
}  // namespace murke::test
