// The murke-as command: its arguments, the file it writes or leaves alone,
// and the check against an original file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "assembler_driver/murke_as.hpp"
#include "crl/crl_writer.hpp"
#include "support/memory_streams.hpp"
#include "support/temp_dir.hpp"

namespace murke::test {
namespace {

// Drives the murke-as command inside the test process, with memory streams in place of the three
// standard ones and a TempDir of its own for a test that needs files. The helper run() hands over
// the arguments and returns the exit status and both texts, which the tests compare word for word.
// Expected files are built with write_crl from hand-assembled functions. The listings good and bad
// are shared, and many expected line numbers and bytes depend on their exact text.
struct Outcome {
    int status = 0;
    std::string output;
    std::string errors;
};

// The input is what a "-" argument reads; a test that gives none has an empty standard input.
Outcome run(const std::vector<std::string>& arguments, const std::string& input = {}) {
    TextSource in(input);
    CollectedText out;
    CollectedText err;
    const int status = run_murke_as(arguments, {in, out, err});
    return {status, out.text, err.text};
}

// G needs a jump table of 6 bytes: a JP past the table at 0 and G's own JP at 3. The code
// therefore starts at 6, which makes Z0000 6 and CALL G a call to 3. The two operands lie at 7 and
// 10, the relocations that the tests expect.
const std::string good = "\tFUNCTION\tF\n\tEXTERNAL\tG\nZ0000:\tLD\tHL,Z0000\n\tCALL\tG\n\tRET\n\tENDFUNC\n";
const std::string bad = "\tFUNCTION\tF\n\tJP\tNOWHERE\n\tENDFUNC\n";

std::vector<std::uint8_t> crl_of(const std::vector<CrlFunction>& functions) { return write_crl(functions).bytes; }

// The default-constructed iterator is the end. Entries are counted without entering
// subdirectories, and a symbolic link counts as one even when its target is missing.
std::size_t files_in(const TempDir& dir) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir.path()), {}));
}

TEST(MurkeAs, WritesTheFileAndChecksIt) {
    TempDir dir;
    write_file(dir.file("f.asm"), good);
    const Outcome r = run({dir.file("f.asm"), "-o", dir.file("f.crl")});
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(r.errors, "");
    const std::string written = read_file(dir.file("f.crl"));
    // The code is given without its jump table, but the addresses in it and the relocations count
    // from the table's start.
    const auto expected = crl_of({{"F", {"G"}, {0x21, 6, 0, 0xCD, 3, 0, 0xC9}, {7, 10}}});
    EXPECT_EQ(written, std::string(expected.begin(), expected.end()));

    const Outcome same = run({dir.file("f.asm"), "--check", dir.file("f.crl")});
    EXPECT_EQ(same.status, 0);
    EXPECT_EQ(same.output, "F: same\n");
    EXPECT_EQ(files_in(dir), 2u);  // --check alone writes nothing
}

// Functions are compared in pairs by their position in the file, and for each pair the output has
// one line: same, or the first difference with the listing line it comes from.
TEST(MurkeAs, CheckNamesTheFirstDifferenceAndItsLine) {
    TempDir dir;
    write_file(dir.file("f.asm"), good + "\tFUNCTION\tH\n\tNOP\n\tENDFUNC\n");
    struct Case {
        std::vector<CrlFunction> original;
        std::string output;
        // A difference is the usual outcome, so only the case in which all is the same sets 0.
        int status = 1;
    };
    const std::string file = dir.file("f.asm");
    const std::vector<Case> cases = {
        {{{"F", {"G"}, {0x21, 6, 0, 0xCD, 3, 0, 0xC9}, {7, 10}}, {"H", {}, {0}, {}}}, "F: same\nH: same\n", 0},
        {{{"F", {"G"}, {0x21, 6, 0, 0xCD, 3, 0, 0xC9}, {7, 10}}, {"H", {}, {0x76}, {}}},
         "F: same\n" + file + ":8: H: code byte 0000H is 00H, the original's is 76H\n"},
        {{{"F", {"G"}, {0x21, 6, 0, 0xCD, 3, 0, 0xC9}, {7}}, {"H", {}, {0}, {}}},
         file + ":4: F: the word at 000AH is relocated, not in the original\nH: same\n"},
        {{{"F", {"G", "X"}, {0xC9}, {}}}, file + ":1: F: needs G; the original needs G, X\n" + file +
                                              ":7: H: not in the original\n"},
        {{{"E", {"G"}, {0xC9}, {}}, {"H", {}, {0}, {}}, {"I", {}, {0}, {}}},
         file + ":1: F: the original's name is E\nH: same\nI: in the original only\n"},
    };
    for (const Case& c : cases) {
        const auto original = crl_of(c.original);
        // The same file is written again for each case, so each run sees only its own original.
        write_file(dir.file("o.crl"), original);
        const Outcome r = run({file, "--check", dir.file("o.crl")});
        EXPECT_EQ(r.output, c.output);
        EXPECT_EQ(r.status, c.status) << c.output;
    }
}

// Both an output that exists and one that does not are tried: the first must keep its text, the
// second must not appear.
TEST(MurkeAs, AFailedRunLeavesTheOutputAsItWas) {
    TempDir dir;
    write_file(dir.file("bad.asm"), bad);
    write_file(dir.file("old.crl"), std::string("old"));
    const Outcome r = run({dir.file("bad.asm"), "-o", dir.file("old.crl")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.errors, dir.file("bad.asm") + ":2: error: undefined label NOWHERE\n");
    EXPECT_EQ(read_file(dir.file("old.crl")), "old");
    EXPECT_EQ(run({dir.file("bad.asm"), "-o", dir.file("new.crl")}).status, 1);
    // The two are bad.asm and old.crl.
    EXPECT_EQ(files_in(dir), 2u);  // no new file, no temporary one
}

// A link placed under the temporary's name, leading to a file that does not
// exist yet, is neither written through nor removed: the temporary takes the
// next free name.
TEST(MurkeAs, TheTemporaryFileIsNeverALinkSomeonePlaced) {
    TempDir dir;
    write_file(dir.file("f.asm"), good);
    // With an error_code the call reports a failure instead of throwing, so a system without
    // symbolic links skips the test.
    std::error_code no_symlink;
    std::filesystem::create_symlink(dir.file("victim"), dir.file("f.crl.murke-as-0"), no_symlink);
    if (no_symlink) GTEST_SKIP() << "no symbolic links here";
    const Outcome r = run({dir.file("f.asm"), "-o", dir.file("f.crl")});
    EXPECT_EQ(r.status, 0) << r.errors;
    // exists() follows the link, so it would be true if anything had been written through it to
    // the target.
    EXPECT_FALSE(std::filesystem::exists(dir.file("victim")));
    // is_symlink() looks at the link itself, which must still be there although its target is
    // missing.
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("f.crl.murke-as-0")));
    const auto expected = crl_of({{"F", {"G"}, {0x21, 6, 0, 0xCD, 3, 0, 0xC9}, {7, 10}}});
    EXPECT_EQ(read_file(dir.file("f.crl")), std::string(expected.begin(), expected.end()));
    // The listing, the placed link and the output; the temporary that was really used is gone.
    EXPECT_EQ(files_in(dir), 3u);
}

// The original is read only as far as a CRL file can address, so that a
// device without end neither holds the run nor fills the memory.
TEST(MurkeAs, TheOriginalIsReadOnlyAsFarAsACrlFileReaches) {
    if (!std::filesystem::exists("/dev/zero")) GTEST_SKIP() << "no /dev/zero here";
    TempDir dir;
    write_file(dir.file("f.asm"), good);
    const Outcome r = run({dir.file("f.asm"), "--check", "/dev/zero"});
    EXPECT_EQ(r.status, 1);
    // The damaged original is a result of the check: it goes to the output, with status 1.
    EXPECT_EQ(r.output, "the original's directory is damaged\n");
}

// A listing line without end runs out of memory: the run says so and fails
// instead of aborting. In a child whose address space is bounded; not under
// the sanitizers, whose run-time reserves more than the bound.
TEST(MurkeAs, ALineWithoutEndRunsOutOfMemoryWithAMessage) {
#if defined(_WIN32) || defined(MURKE_SANITIZED_PROGRAM)
    GTEST_SKIP() << "needs fork and a bounded address space";
#else
    // Every read fills the whole buffer with a letter, so neither a line break nor the end of the
    // input ever comes.
    struct Endless final : ByteSource {
        ReadResult read(std::span<std::uint8_t> into) override {
            std::fill(into.begin(), into.end(), 'A');
            return {into.size(), false};
        }
    };
    // The limit set below holds for the rest of a process's life, so it is set in a child and the
    // other tests keep their memory.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // 512 MiB, as both the soft and the hard limit.
        const rlimit bound{std::size_t{512} << 20, std::size_t{512} << 20};
        setrlimit(RLIMIT_AS, &bound);
        Endless in;
        CollectedText out;
        CollectedText err;
        // The --check argument is there because a run with neither -o nor --check is refused
        // before it reads the listing.
        const int status = run_murke_as(std::vector<std::string>{"-", "--check", "none.crl"}, {in, out, err});
        // _exit ends the child at once, so it does not go on to run the remaining tests or flush
        // output copied from the parent. The result travels in the exit code: 0 for the expected
        // status and message, 2 for anything else.
        _exit(status == 1 && err.text == "murke-as: error: out of memory\n" ? 0 : 2);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child killed by a signal, as after an abort, has no exit code, so this must hold before
    // WEXITSTATUS is asked.
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
#endif
}

// Functions land in the output in the order of the arguments: F from standard input, then H from
// the file.
TEST(MurkeAs, StandardInputAndSeveralListings) {
    TempDir dir;
    write_file(dir.file("h.asm"), "\tFUNCTION\tH\n\tNOP\n\tENDFUNC\n");
    const Outcome r = run({"-", dir.file("h.asm"), "-o", dir.file("out.crl")}, good);
    EXPECT_EQ(r.status, 0) << r.errors;
    const auto expected = crl_of({{"F", {"G"}, {0x21, 6, 0, 0xCD, 3, 0, 0xC9}, {7, 10}}, {"H", {}, {0}, {}}});
    EXPECT_EQ(read_file(dir.file("out.crl")), std::string(expected.begin(), expected.end()));
    // The input is faulty too, yet the missing output is the only error reported.
    EXPECT_EQ(run({"-"}, bad + "\tFUNCTION\tX\n").errors,
              "murke-as: error: no output file: give -o OUT.CRL, or --check ORIGINAL.CRL\n");
    const Outcome failed = run({"-", "-o", dir.file("x.crl")}, bad);
    EXPECT_EQ(failed.errors, "<stdin>:2: error: undefined label NOWHERE\n");

    // A read error is no end of the input: nothing is written.
    struct Case {
        std::vector<std::string> arguments;
        std::string errors;
    };
    // Standard input is called <stdin> when it is a listing, but "-" when it is the original to
    // check against.
    const std::vector<Case> cases = {
        {{"-", "-o", dir.file("x.crl")}, "<stdin>: error: cannot read standard input\n"},
        {{dir.file("h.asm"), "-o", dir.file("x.crl"), "--check", "-"}, "-: error: cannot read standard input\n"},
    };
    for (const Case& c : cases) {
        // This source hands out its text and then fails, so the listing looks complete except for
        // the failure.
        TextSource broken(good, true);
        CollectedText out;
        CollectedText err;
        EXPECT_EQ(run_murke_as(c.arguments, {broken, out, err}), 1);
        EXPECT_EQ(err.text, c.errors);
    }
    // In the second case the listing itself is good, so this also shows that an original that
    // cannot be read holds back the -o file.
    EXPECT_FALSE(file_exists(dir.file("x.crl")));
}

TEST(MurkeAs, RefusedArguments) {
    TempDir dir;
    write_file(dir.file("f.asm"), good);
    // Another name of the listing: a symbolic link, or a hard link where the
    // system makes none (wine).
    std::error_code no_symlink;
    std::filesystem::create_symlink(dir.file("f.asm"), dir.file("link.crl"), no_symlink);
    // Either link makes link.crl a second name of f.asm, which a comparison of the two path texts
    // would miss.
    if (no_symlink) std::filesystem::create_hard_link(dir.file("f.asm"), dir.file("link.crl"));
    const std::string f = dir.file("f.asm");
    struct Case {
        std::vector<std::string> arguments;
        std::string errors;
    };
    // Each case has one reason to be refused. The file o.crl is never created, so using it as both
    // output and original must be noticed without the file being there.
    const std::vector<Case> cases = {
        {{}, "murke-as: error: no listing given (see murke-as --help)\n"},
        {{f}, "murke-as: error: no output file: give -o OUT.CRL, or --check ORIGINAL.CRL\n"},
        {{f, "-o"}, "murke-as: error: -o needs a file name\n"},
        {{f, "-o", "a", "-o", "b"}, "murke-as: error: -o given twice\n"},
        {{f, "-x", "-o", "y"}, "murke-as: error: unknown option -x (see murke-as --help)\n"},
        {{"-", "-", "-o", "y"}, "murke-as: error: standard input given twice\n"},
        {{f, "-o", f}, f + ": error: the output is one of the listings\n"},
        {{f, "-o", dir.file("link.crl")}, dir.file("link.crl") + ": error: the output is one of the listings\n"},
        {{f, "-o", dir.file("o.crl"), "--check", dir.file("o.crl")},
         dir.file("o.crl") + ": error: the output is the original to check against\n"},
        {{dir.file("missing.asm"), "-o", dir.file("o.crl")}, dir.file("missing.asm") + ": error: cannot open it\n"},
        {{dir.path(), "-o", dir.file("o.crl")}, dir.path() + ": error: is a directory\n"},
    };
    for (const Case& c : cases) {
        const Outcome r = run(c.arguments);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.errors, c.errors);
    }
    // Two of the cases name the listing as their output, directly and through the link; its text
    // must have survived both.
    EXPECT_EQ(read_file(f), good);
    // f.asm and link.crl: no refused run left an o.crl behind.
    EXPECT_EQ(files_in(dir), 2u);
}

TEST(MurkeAs, HelpAndVersion) {
    for (const std::string arg : {"--help", "-h", "-?"}) {
        const Outcome r = run({arg});
        EXPECT_EQ(r.status, 0);
        // rfind with position 0 can match only at the start, so this tests the beginning of the
        // text and leaves the rest free.
        EXPECT_EQ(r.output.rfind("Usage: murke-as LISTING... -o OUT.CRL", 0), 0u);
    }
    const Outcome v = run({"--version"});
    EXPECT_EQ(v.status, 0);
    EXPECT_EQ(v.output.rfind("murke-as (MURKE-x) ", 0), 0u);
}

// Text that cannot be written out fails the run that owes it: --help,
// --version and the lines of --check.
TEST(MurkeAs, AnOutputThatFailsFailsTheRun) {
    TempDir dir;
    write_file(dir.file("f.asm"), good);
    // This run makes the original that the --check case below needs; without it that case would
    // fail for another reason.
    ASSERT_EQ(run({dir.file("f.asm"), "-o", dir.file("f.crl")}).status, 0);
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--help"}, {"--version"}, {dir.file("f.asm"), "--check", dir.file("f.crl")}}) {
        TextSource in("");
        // A collector made with true fails its writes.
        CollectedText out(true);
        CollectedText err;
        EXPECT_EQ(run_murke_as(arguments, {in, out, err}), 1) << arguments[0];
        // The failure shows in the status alone; no message is added.
        EXPECT_EQ(err.text, "");
    }
}

}  // namespace
}  // namespace murke::test
