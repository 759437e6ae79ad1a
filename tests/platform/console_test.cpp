// PosixPlatform console: buffered output in call order, and a reader that went away.
#include "platform/posix_platform.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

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

}  // namespace
}  // namespace murke
