// "-" as the input: the CRL file from a pipe or a redirection, named "-";
// a terminal and the output file itself are refused.
#include <gtest/gtest.h>

#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

#include "driver/messages.hpp"
#include "support/run_helpers.hpp"
#include "support/sample_crl.hpp"
#include "support/shown.hpp"
#include "support/temp_dir.hpp"

namespace murke::test {
namespace {

// Standard input of the program: `bytes` through a pipe, from a process that
// writes them and ends.
std::function<void()> piped(const Bytes& bytes) {
    // The bytes are captured by copy because the returned function runs later, when the argument
    // may be gone, as with piped(sample_crl()).
    return [bytes] {
        int ends[2];
        if (pipe(ends) != 0) _exit(125);
        // A separate process does the writing: a pipe holds a limited amount, and a larger write
        // would block here before the program could start reading.
        if (fork() == 0) {
            close(ends[0]);
            const ssize_t written = write(ends[1], bytes.data(), bytes.size());
            _exit(written == static_cast<ssize_t>(bytes.size()) ? 0 : 1);
        }
        dup2(ends[0], 0);
        close(ends[0]);
        // The write end must be closed here too. If the program inherited it, the pipe would still
        // have a writer and the end of the input would never come.
        close(ends[1]);
    };
}

// Standard input redirected from `path`.
std::function<void()> redirected(const std::string& path) {
    return [path] {
        const int fd = open(path.c_str(), O_RDONLY);
        if (fd < 0 || dup2(fd, 0) < 0) _exit(125);
        close(fd);
    };
}

TEST(StandardInput, GivesTheListingOfTheFile) {
    TempDir dir;
    write_file(dir.file("HELLO.CRL"), sample_crl());
    const ProcessResult file = run_binary({"HELLO"}, dir.path());
    ASSERT_EQ(file.status, 0);
    for (const auto& source : {piped(sample_crl()), redirected(dir.file("HELLO.CRL"))}) {
        const ProcessResult r = run_binary({"-"}, dir.path(), "C", source);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, file.out);
        EXPECT_EQ(r.err, file.err);
    }
    const ProcessResult listed = run_binary({"-", "LIST.TXT", "-l"}, dir.path(), "C", piped(sample_crl()));
    EXPECT_EQ(listed.status, 0);
    // With -l the file starts with the input's name on a line of its own, here "-", and an empty
    // line.
    EXPECT_EQ(read_file(dir.file("LIST.TXT")).substr(0, 6), "\t-\r\n\r\n");
}

TEST(StandardInput, MessagesNameItDash) {
    TempDir dir;
    Bytes cut = sample_crl();
    // Forty bytes reach past the spare bytes at the end of the sample into ones that a module
    // needs, so the file counts as cut off.
    cut.resize(cut.size() - 40);
    const ProcessResult r = run_binary({"-"}, dir.path(), "C", piped(cut));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(shown(messages::file_cut_off, "-")), std::string::npos) << r.err;
}

TEST(StandardInput, TerminalIsRefused) {
    TempDir dir;
    const ProcessResult r = run_binary({"-", "OUT.TXT"}, dir.path(), "C", [] {
        const int master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) _exit(125);
        // O_NOCTTY keeps the new terminal from becoming the controlling terminal of the process.
        const int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
        if (slave < 0 || dup2(slave, 0) < 0) _exit(125);
    });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, shown(messages::input_not_opened, "-"));
    // The input is refused before the output is opened, so no empty file is left behind.
    EXPECT_FALSE(file_exists(dir.file("OUT.TXT")));
}

TEST(StandardInput, RedirectionFromTheOutputFileIsRefused) {
    TempDir dir;
    write_file(dir.file("OUT.TXT"), sample_crl());
    const ProcessResult r = run_binary({"-", "OUT.TXT"}, dir.path(), "C", redirected(dir.file("OUT.TXT")));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, shown(messages::output_is_input, "OUT.TXT"));
    const Bytes crl = sample_crl();
    // The refusal must come before the output is opened for replacing, which would empty the very
    // file being read.
    EXPECT_EQ(read_file(dir.file("OUT.TXT")), std::string(crl.begin(), crl.end()));
}

}  // namespace
}  // namespace murke::test
