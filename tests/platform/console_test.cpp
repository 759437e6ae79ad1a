// PosixPlatform console: buffered output in call order, a reader that went away,
// and writes into a pipe that nobody reads, ended by SIGINT.
#include "platform/posix_platform.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "pseudo_terminal.hpp"

namespace murke {
namespace {

std::string read_to_end(int fd) {
    std::string all;
    char chunk[4096];
    ssize_t n = 0;
    while ((n = read(fd, chunk, sizeof chunk)) > 0) {
        all.append(chunk, static_cast<std::size_t>(n));
    }
    return all;
}

TEST(Console, TextIsBufferedAndArrivesInCallOrder) {
    int pipe_fds[2];
    ASSERT_EQ(pipe(pipe_fds), 0);
    {
        PosixPlatform platform(-1, pipe_fds[1], pipe_fds[1]);
        platform.console_write("ab");
        platform.console_write("c");
        EXPECT_FALSE(test::readable_within(pipe_fds[0], 0)) << "held until a flush";
        (void)platform.console_flush();
        char got[3] = {};
        ASSERT_EQ(read(pipe_fds[0], got, 3), 3);
        EXPECT_EQ(std::string(got, 3), "abc");
        platform.console_write(std::string(3000, 'x'));
        platform.message_write("m");
        platform.console_write(std::string(5000, 'y'));
        platform.console_write("z");
        platform.message_write("n");
    }
    close(pipe_fds[1]);
    EXPECT_EQ(read_to_end(pipe_fds[0]), std::string(3000, 'x') + "m" + std::string(5000, 'y') + "zn")
        << "each stream is written out before the other takes text, and the rest at the end";
    close(pipe_fds[0]);
}

TEST(Console, MessagesToATerminalAreWrittenAtOnce) {
    const test::PseudoTerminal terminal;
    PosixPlatform platform(-1, -1, terminal.slave);
    platform.message_write("\t[F]creating");
    EXPECT_TRUE(test::readable_within(terminal.master, 1000));
}

TEST(Console, ClosedPipeOnStandardOutputFailsEveryWriteFromThenOn) {
    int pipe_fds[2];
    ASSERT_EQ(pipe(pipe_fds), 0);
    close(pipe_fds[0]);
    {
        PosixPlatform platform(-1, pipe_fds[1], pipe_fds[1]);
        EXPECT_TRUE(platform.console_write("listing\n")) << "buffered, not yet written";
        EXPECT_FALSE(platform.console_flush());
        EXPECT_FALSE(platform.console_write("x")) << "the process is still alive and told";
    }
    close(pipe_fds[1]);
    struct sigaction after{};
    ASSERT_EQ(sigaction(SIGPIPE, nullptr, &after), 0);
    EXPECT_EQ(after.sa_handler, SIG_DFL) << "SIGPIPE handling is put back at the end";
}

// Runs `body` in a child process; its exit status, or -1 when it had not
// ended after `seconds` (it is then killed).
int status_within(int seconds, const std::function<int()>& body) {
    const pid_t child = fork();
    if (child == 0) _exit(body());
    int status = 0;
    for (int waited_ms = 0; waited_ms < seconds * 1000; waited_ms += 10) {
        if (waitpid(child, &status, WNOHANG) == child) return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
        usleep(10 * 1000);
    }
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return -1;
}

int bytes_in(int read_fd) {
    int count = 0;
    return ioctl(read_fd, FIONREAD, &count) == 0 ? count : -1;
}

// The platform's descriptors that never wait are opened through /proc.
bool own_writers_possible() { return access("/proc/self/fd", F_OK) == 0; }

struct UnreadPipe {
    UnreadPipe() { EXPECT_EQ(pipe(fds), 0); }
    ~UnreadPipe() {
        close(fds[0]);
        close(fds[1]);
    }
    // Fills the pipe through a descriptor of its own that does not wait.
    void fill() const {
        const int filler = open(("/proc/self/fd/" + std::to_string(fds[1])).c_str(), O_WRONLY | O_NONBLOCK);
        ASSERT_GE(filler, 0);
        const std::string block(4096, 'f');
        while (write(filler, block.data(), block.size()) > 0) {
        }
        close(filler);
    }
    int fds[2] = {-1, -1};
};

// An interrupt that comes between the check and write(2) leaves the flag
// unseen by that check and no later signal to break into the write. A SIGINT
// held blocked when the listing starts is in that state: the write into the
// full pipe must not wait for it forever.
TEST(Console, ListingIntoAFullPipeEndsAtAnInterruptTheCheckMissed) {
    if (!own_writers_possible()) GTEST_SKIP() << "no /proc/self/fd";
    const UnreadPipe listing;
    const int null_out = open("/dev/null", O_WRONLY);
    const int status = status_within(5, [&] {
        PosixPlatform platform(-1, listing.fds[1], null_out);
        sigset_t interrupt_only;
        sigemptyset(&interrupt_only);
        sigaddset(&interrupt_only, SIGINT);
        pthread_sigmask(SIG_BLOCK, &interrupt_only, nullptr);
        raise(SIGINT);
        const bool written = platform.console_write(std::string(1 << 20, 'x')) && platform.console_flush();
        return written && interrupt_arrived() ? 0 : 2;
    });
    close(null_out);
    EXPECT_EQ(status, 0) << "-1: still waiting in a write, 2: failed";
    EXPECT_LT(bytes_in(listing.fds[0]), 1 << 20);
}

// `murke X 2>&1 | less`: Ctrl-C reaches a pager that shows its page and
// reads no more; the stop message cannot be written, and the run still ends.
TEST(Console, StopMessageGivesUpOnAReaderThatStoppedReading) {
    if (!own_writers_possible()) GTEST_SKIP() << "no /proc/self/fd";
    const UnreadPipe messages;
    messages.fill();
    const int null_out = open("/dev/null", O_WRONLY);
    const int status = status_within(5, [&] {
        PosixPlatform platform(-1, null_out, messages.fds[1]);
        raise(SIGINT);
        if (!platform.interrupt_requested()) return 2;
        platform.message_write("stopped\n");
        (void)platform.console_flush();
        return 0;
    });
    close(null_out);
    EXPECT_EQ(status, 0) << "-1: still waiting in a write, 2: no interrupt";
}

}  // namespace
}  // namespace murke
