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
        // SIGALRM's default action ends the process. A forked child does not inherit a pending
        // alarm, so in_session sets one of its own.
        alarm(10);
        null_out_ = open("/dev/null", O_WRONLY);
        ASSERT_GE(null_out_, 0);
    }
    void TearDown() override {
        close(null_out_);
        // Cancels the pending alarm, which would otherwise go off in the middle of a later test of
        // the same process.
        alarm(0);
    }
    // Opened before the tests fork, so the child of in_session can use the same descriptor.
    int null_out_ = -1;
};

TEST_F(KeyboardTest, CtrlSAndCtrlQArriveAsPlainKeysWithoutWaiting) {
    EXPECT_EQ(test::in_session([&](PseudoTerminal& pty) {
        PosixPlatform platform(pty.slave, pty.slave, null_out_);
        // Ctrl-S is byte 19 and Ctrl-Q byte 17. Under IXON the terminal would take them as stop
        // and start of output and hand over neither, so they are typed after the platform has
        // changed the mode.
        pty.type("\x13\x11");
        // poll_keyboard does not wait, so the bytes must have reached the slave side before the
        // first poll.
        ASSERT_TRUE(test::readable_within(pty.slave, 2000));
        EXPECT_FALSE(platform.console_idle()) << "a keyboard is read before every instruction";
        EXPECT_EQ(platform.poll_keyboard(), 19);
        EXPECT_EQ(platform.poll_keyboard(), 17);
        // Both keys have been taken by now. The third poll meets an empty queue and has to answer
        // 0 at once instead of waiting for input.
        const Clock::time_point start = Clock::now();
        EXPECT_EQ(platform.poll_keyboard(), 0);
        EXPECT_LT(Clock::now() - start, milliseconds(50));
    }), 0);
}

TEST_F(KeyboardTest, InputSideIsRawWhileRunningAndRestoredAtTheEnd) {
    EXPECT_EQ(test::in_session([&](PseudoTerminal& pty) {
        const termios before = test::mode_of(pty.slave);
        // If these flags were clear from the start, the checks below that they are cleared would
        // prove nothing. A failed ASSERT leaves just the lambda; the child then exits with 1,
        // which the outer EXPECT_EQ sees.
        ASSERT_TRUE((before.c_lflag & ICANON) && (before.c_lflag & ECHO) && (before.c_lflag & ISIG));
        ASSERT_TRUE(before.c_iflag & IXON);
        {
            // The inner block ends the platform's life, so its destructor has run before the mode
            // is compared with the one taken at the start.
            PosixPlatform platform(pty.slave, pty.slave, null_out_);
            const termios running = test::mode_of(pty.slave);
            EXPECT_EQ(running.c_lflag & (ICANON | ECHO), 0U);
            EXPECT_EQ(running.c_lflag & (ISIG | IEXTEN), before.c_lflag & (ISIG | IEXTEN)) << "signal keys stay signals";
            EXPECT_EQ(running.c_iflag & (IXON | IXOFF), 0U);
            // With VMIN and VTIME both 0, read(2) returns at once with whatever is there, even if
            // that is nothing. This is what lets a poll go without waiting.
            EXPECT_EQ(running.c_cc[VMIN], 0);
            EXPECT_EQ(running.c_cc[VTIME], 0);
            EXPECT_EQ(running.c_oflag, before.c_oflag) << "output still breaks its lines";
            EXPECT_EQ(running.c_cflag, before.c_cflag);
        }
        test::expect_same_mode(before, test::mode_of(pty.slave));
    }), 0);
}

TEST_F(KeyboardTest, OnlyATerminalOnBothSidesIsTakenIntoRawInput) {
    EXPECT_EQ(test::in_session([&](PseudoTerminal& pty) {
        const termios before = test::mode_of(pty.slave);
        // The input is the controlling terminal in its normal mode, so the output that is no
        // terminal is the one reason to leave the mode alone.
        PosixPlatform platform(pty.slave, null_out_, null_out_);
        test::expect_same_mode(before, test::mode_of(pty.slave));
        pty.type("\x13");
        EXPECT_EQ(platform.poll_keyboard(), 0) << "a listing into a pipe or a pager reads no key";
    }), 0);
}

// Another run already raw (several runs started at once), or a terminal that
// is not the controlling one (`setsid murke`): the mode is left as it is and
// no key is read.
TEST_F(KeyboardTest, TerminalThatIsNotOursOrNotInItsNormalModeIsLeftAlone) {
    // Shared by the changed modes and the foreign terminal below. wait_for_key has to answer false
    // here; if it blocked, the alarm would end the process.
    const auto left_alone = [this](PseudoTerminal& pty) {
        const termios before = test::mode_of(pty.slave);
        PosixPlatform platform(pty.slave, pty.slave, null_out_);
        test::expect_same_mode(before, test::mode_of(pty.slave));
        pty.type("\x13");
        EXPECT_EQ(platform.poll_keyboard(), 0);
        EXPECT_FALSE(platform.wait_for_key());
    };
    for (const tcflag_t off : {tcflag_t{ECHO}, tcflag_t{ICANON}, tcflag_t{ICANON | ECHO}}) {
        EXPECT_EQ(test::in_session([&](PseudoTerminal& pty) {
            termios mode = test::mode_of(pty.slave);
            // Clears one flag or both before the platform is built, so that the platform finds the
            // terminal as another raw program would have left it.
            mode.c_lflag &= ~off;
            ASSERT_EQ(tcsetattr(pty.slave, TCSANOW, &mode), 0);
            left_alone(pty);
        }), 0) << off;
    }
    // Opened with O_NOCTTY in the test process itself and not through in_session, so it is
    // nobody's controlling terminal although its mode is the normal one.
    PseudoTerminal not_controlling;
    left_alone(not_controlling);
}

TEST_F(KeyboardTest, WaitForKeyBlocksUntilAKeyArrives) {
    EXPECT_EQ(test::in_session([&](PseudoTerminal& pty) {
        PosixPlatform platform(pty.slave, pty.slave, null_out_);
        // Taken before the thread starts, so the 100 ms sleep lies wholly inside the measured
        // span. The check for 90 ms leaves some slack.
        const Clock::time_point start = Clock::now();
        std::thread typist([&pty] {
            std::this_thread::sleep_for(milliseconds(100));
            pty.type("k");
        });
        const bool woke = platform.wait_for_key();
        const Clock::duration waited = Clock::now() - start;
        // The thread uses pty by reference, and destroying a std::thread that is still joinable
        // calls std::terminate, so it is joined before the lambda can end.
        typist.join();
        EXPECT_TRUE(woke);
        EXPECT_GE(waited, milliseconds(90));
        EXPECT_EQ(platform.poll_keyboard(), 'k');
    }), 0);
}

TEST_F(KeyboardTest, HungUpTerminalGivesNoKeysAndNoWait) {
    EXPECT_EQ(test::in_session([&](PseudoTerminal& pty) {
        signal(SIGHUP, SIG_IGN);  // the hang-up would end the session's foreground
        PosixPlatform platform(pty.slave, pty.slave, null_out_);
        // With the master closed no key can come any more. A wait must report that with false, and
        // the poll after it must still answer 0.
        pty.close_master();
        EXPECT_EQ(platform.poll_keyboard(), 0);
        EXPECT_FALSE(platform.wait_for_key());
        EXPECT_EQ(platform.poll_keyboard(), 0);
    }), 0);
}

TEST_F(KeyboardTest, InputThatIsNoTerminalIsNeverRead) {
    int pipe_fds[2];
    ASSERT_EQ(pipe(pipe_fds), 0);
    // Data is ready in the pipe, so a platform that read its input would find something. The read
    // of all 5 bytes after the block shows that none was taken.
    ASSERT_EQ(write(pipe_fds[1], "line\n", 5), 5);
    {
        PosixPlatform platform(pipe_fds[0], null_out_);
        EXPECT_TRUE(platform.console_idle());
        EXPECT_EQ(platform.poll_keyboard(), 0);
        EXPECT_FALSE(platform.wait_for_key());
    }
    char left[8] = {};
    EXPECT_EQ(read(pipe_fds[0], left, sizeof left), 5);
    EXPECT_EQ(std::string(left, 5), "line\n");
    close(pipe_fds[0]);
    close(pipe_fds[1]);
    // A descriptor of -1 stands for an input that is not open; the platform must still be
    // constructible on it.
    PosixPlatform closed_input(-1, null_out_);
    EXPECT_EQ(closed_input.poll_keyboard(), 0);
    EXPECT_FALSE(closed_input.wait_for_key());
}

TEST_F(KeyboardTest, InterruptSignalIsReportedOnceAndStopsAWait) {
    PseudoTerminal pty;
    int null_in = open("/dev/null", O_RDONLY);
    // Each pass builds a new platform, first on a terminal and then on /dev/null, since the
    // interrupt has to be reported whatever the input is.
    for (const int input : {pty.slave, null_in}) {
        PosixPlatform platform(input, input, null_out_);
        EXPECT_FALSE(platform.interrupt_requested());
        // raise returns after the handler has run, so the next line already sees the interrupt.
        // Without a handler SIGINT would end the test process.
        raise(SIGINT);
        EXPECT_FALSE(platform.console_idle()) << "a pending interrupt is something to check";
        EXPECT_FALSE(platform.wait_for_key()) << "no wait while an interrupt is pending";
        // console_idle and wait_for_key left the interrupt pending. The first interrupt_requested
        // reports and clears it, so the second answers false.
        EXPECT_TRUE(platform.interrupt_requested());
        EXPECT_FALSE(platform.interrupt_requested());
        if (input == null_in) {
            EXPECT_TRUE(platform.console_idle()) << "nothing left to check";
        }
    }
    close(null_in);
}

}  // namespace
}  // namespace murke
