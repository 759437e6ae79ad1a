// PosixPlatform keyboard: raw keys from a terminal, nothing from other input, SIGINT.
#include "platform/posix_platform.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

#include "pseudo_terminal.hpp"

namespace murke {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using test::PseudoTerminal;

// Ends a test that hangs instead of letting it block the run.
class KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        alarm(10);
        null_out_ = open("/dev/null", O_WRONLY);
        ASSERT_GE(null_out_, 0);
    }
    void TearDown() override {
        close(null_out_);
        alarm(0);
    }
    int null_out_ = -1;
};

TEST_F(KeyboardTest, CtrlSAndCtrlQArriveAsPlainKeysWithoutWaiting) {
    PseudoTerminal pty;
    PosixPlatform platform(pty.slave, pty.slave, null_out_);
    pty.type("\x13\x11");
    ASSERT_TRUE(test::readable_within(pty.slave, 2000));
    EXPECT_EQ(platform.poll_keyboard(), 19);
    EXPECT_EQ(platform.poll_keyboard(), 17);
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(platform.poll_keyboard(), 0);
    EXPECT_LT(Clock::now() - start, milliseconds(50));
}

TEST_F(KeyboardTest, InputSideIsRawWhileRunningAndRestoredAtTheEnd) {
    PseudoTerminal pty;
    const termios before = test::mode_of(pty.slave);
    ASSERT_TRUE((before.c_lflag & ICANON) && (before.c_lflag & ECHO) && (before.c_lflag & ISIG));
    ASSERT_TRUE(before.c_iflag & IXON);
    {
        PosixPlatform platform(pty.slave, pty.slave, null_out_);
        const termios running = test::mode_of(pty.slave);
        EXPECT_EQ(running.c_lflag & (ICANON | ECHO), 0U);
        EXPECT_EQ(running.c_lflag & (ISIG | IEXTEN), before.c_lflag & (ISIG | IEXTEN)) << "signal keys stay signals";
        EXPECT_EQ(running.c_iflag & (IXON | IXOFF), 0U);
        EXPECT_EQ(running.c_cc[VMIN], 0);
        EXPECT_EQ(running.c_cc[VTIME], 0);
        EXPECT_EQ(running.c_oflag, before.c_oflag) << "output still breaks its lines";
        EXPECT_EQ(running.c_cflag, before.c_cflag);
    }
    test::expect_same_mode(before, test::mode_of(pty.slave));
}

TEST_F(KeyboardTest, OnlyATerminalOnBothSidesIsTakenIntoRawInput) {
    PseudoTerminal pty;
    const termios before = test::mode_of(pty.slave);
    PosixPlatform platform(pty.slave, null_out_, null_out_);
    test::expect_same_mode(before, test::mode_of(pty.slave));
    pty.type("\x13");
    EXPECT_EQ(platform.poll_keyboard(), 0) << "a listing into a pipe or a pager reads no key";
}

TEST_F(KeyboardTest, WaitForKeyBlocksUntilAKeyArrives) {
    PseudoTerminal pty;
    PosixPlatform platform(pty.slave, pty.slave, null_out_);
    const Clock::time_point start = Clock::now();
    std::thread typist([&pty] {
        std::this_thread::sleep_for(milliseconds(100));
        pty.type("k");
    });
    const bool woke = platform.wait_for_key();
    const Clock::duration waited = Clock::now() - start;
    typist.join();
    EXPECT_TRUE(woke);
    EXPECT_GE(waited, milliseconds(90));
    EXPECT_EQ(platform.poll_keyboard(), 'k');
}

TEST_F(KeyboardTest, HungUpTerminalGivesNoKeysAndNoWait) {
    PseudoTerminal pty;
    PosixPlatform platform(pty.slave, pty.slave, null_out_);
    pty.close_master();
    EXPECT_EQ(platform.poll_keyboard(), 0);
    EXPECT_FALSE(platform.wait_for_key());
    EXPECT_EQ(platform.poll_keyboard(), 0);
}

TEST_F(KeyboardTest, InputThatIsNoTerminalIsNeverRead) {
    int pipe_fds[2];
    ASSERT_EQ(pipe(pipe_fds), 0);
    ASSERT_EQ(write(pipe_fds[1], "line\n", 5), 5);
    {
        PosixPlatform platform(pipe_fds[0], null_out_);
        EXPECT_EQ(platform.poll_keyboard(), 0);
        EXPECT_FALSE(platform.wait_for_key());
    }
    char left[8] = {};
    EXPECT_EQ(read(pipe_fds[0], left, sizeof left), 5);
    EXPECT_EQ(std::string(left, 5), "line\n");
    close(pipe_fds[0]);
    close(pipe_fds[1]);
    PosixPlatform closed_input(-1, null_out_);
    EXPECT_EQ(closed_input.poll_keyboard(), 0);
    EXPECT_FALSE(closed_input.wait_for_key());
}

TEST_F(KeyboardTest, InterruptSignalIsReportedOnceAndStopsAWait) {
    PseudoTerminal pty;
    int null_in = open("/dev/null", O_RDONLY);
    for (const int input : {pty.slave, null_in}) {
        PosixPlatform platform(input, input, null_out_);
        EXPECT_FALSE(platform.interrupt_requested());
        raise(SIGINT);
        EXPECT_FALSE(platform.wait_for_key()) << "no wait while an interrupt is pending";
        EXPECT_TRUE(platform.interrupt_requested());
        EXPECT_FALSE(platform.interrupt_requested());
    }
    close(null_in);
}

}  // namespace
}  // namespace murke
