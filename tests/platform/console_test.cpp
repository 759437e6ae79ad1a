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
        PosixPlatform platform(-1, pipe_fds[1]);
        platform.console_write("ab");
        platform.console_write("c");
        EXPECT_FALSE(test::readable_within(pipe_fds[0], 0)) << "held until a flush";
        platform.console_flush();
        char got[3] = {};
        ASSERT_EQ(read(pipe_fds[0], got, 3), 3);
        EXPECT_EQ(std::string(got, 3), "abc");
        platform.console_write(std::string(3000, 'x'));
        platform.console_write(std::string(5000, 'y'));
        platform.console_write("z");
    }
    close(pipe_fds[1]);
    EXPECT_EQ(read_to_end(pipe_fds[0]), std::string(3000, 'x') + std::string(5000, 'y') + "z")
        << "the end of the platform writes out the rest";
    close(pipe_fds[0]);
}

TEST(Console, ClosedPipeOnStandardOutputEndsNothing) {
    int pipe_fds[2];
    ASSERT_EQ(pipe(pipe_fds), 0);
    close(pipe_fds[0]);
    {
        PosixPlatform platform(-1, pipe_fds[1]);
        platform.console_write("listing\n");
        platform.console_flush();
        platform.console_write(std::string(10000, 'x'));
    }
    close(pipe_fds[1]);
    struct sigaction after{};
    ASSERT_EQ(sigaction(SIGPIPE, nullptr, &after), 0);
    EXPECT_EQ(after.sa_handler, SIG_DFL) << "SIGPIPE handling is put back at the end";
}

}  // namespace
}  // namespace murke
