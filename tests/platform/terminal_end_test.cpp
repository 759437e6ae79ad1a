// PosixPlatform and the terminal at the ends of a run in another process: fatal signals, background jobs.
#include "platform/posix_platform.hpp"

#include <gtest/gtest.h>

#include <csignal>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "pseudo_terminal.hpp"

namespace murke {
namespace {

using test::PseudoTerminal;

// Runs a platform on `keyboard` in this (child) process until a signal ends it.
[[noreturn]] void run_until_signalled(int keyboard, int ready_fd) {
    // Ends the child if the expected signal does not arrive, so the parent's waitpid returns in
    // any case.
    alarm(5);
    if (setsid() < 0 || ioctl(keyboard, TIOCSCTTY, 0) != 0) _exit(10);
    const int null_out = open("/dev/null", O_WRONLY);
    PosixPlatform platform(keyboard, keyboard, null_out);
    // Sent after the platform is built, so the parent sends its signal when the terminal is
    // already raw.
    if (write(ready_fd, "r", 1) != 1) {
        _exit(10);
    }
    // wait_for_key may return without a signal having ended the process, so it is called again and
    // again.
    for (;;) {
        platform.wait_for_key();
    }
}

TEST(TerminalEnd, FatalSignalRestoresTheTerminalAndStillEndsTheProcess) {
    // The signals are sent with kill, the fault signals too; no real fault happens. SIGKILL is
    // absent because no handler can catch it and restore the terminal.
    for (const int signal : {SIGTERM, SIGHUP, SIGQUIT, SIGABRT, SIGALRM, SIGUSR1, SIGUSR2, SIGIO, SIGPWR, SIGSTKFLT,
                             SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGRTMIN, SIGRTMIN + 5, SIGRTMAX}) {
        PseudoTerminal pty;
        const termios before = test::mode_of(pty.slave);
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            run_until_signalled(pty.slave, ready[1]);
        }
        // With the parent's copy closed, the pipe ends as soon as a child dies early, so the wait
        // for the ready byte need not take the full 5 seconds.
        close(ready[1]);
        char byte = 0;
        const bool started = test::readable_within(ready[0], 5000) && read(ready[0], &byte, 1) == 1;
        close(ready[0]);
        if (started) {
            EXPECT_EQ(test::mode_of(pty.slave).c_lflag & ICANON, 0U) << "raw while running";
            kill(child, signal);
        }
        int status = 0;
        // Comes before the check of started, so the child is reaped even when it never reported.
        // It got no signal in that case and ends by its own exit or alarm.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(started);
        // The process must die from the signal itself. A handler that restored the mode and then
        // called _exit would fail here.
        EXPECT_TRUE(WIFSIGNALED(status)) << signal;
        EXPECT_EQ(WTERMSIG(status), signal);
        // The parent has kept the slave side open, so the mode can still be read after the child
        // is gone.
        test::expect_same_mode(before, test::mode_of(pty.slave));
    }
}

// In the child: makes the terminal the controlling one of a new session, then
// runs a platform on it from a second process group, in the background.
[[noreturn]] void poll_from_background(int keyboard) {
    alarm(5);
    if (setsid() < 0 || ioctl(keyboard, TIOCSCTTY, 0) != 0) {
        _exit(10);
    }
    const pid_t job = fork();
    if (job == 0) {
        // The new group is not the terminal's foreground group, which stays that of the session
        // leader. Reading the terminal or changing its mode from here would by default stop the
        // job with SIGTTIN or SIGTTOU.
        setpgid(0, 0);
        const int null_out = open("/dev/null", O_WRONLY);
        PosixPlatform platform(keyboard, keyboard, null_out);
        _exit(platform.poll_keyboard() == 0 && !platform.wait_for_key() ? 0 : 11);
    }
    int status = 0;
    // WUNTRACED makes waitpid return for a stopped job too; without it a stop would look like a
    // hang.
    if (job < 0 || waitpid(job, &status, WUNTRACED) != job) {
        _exit(12);
    }
    if (WIFSTOPPED(status)) {
        // A stopped job would not end by itself, so it is killed before the stop is reported as
        // 13.
        kill(job, SIGKILL);
        _exit(13);
    }
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 14);
}

TEST(TerminalEnd, BackgroundRunLeavesTheTerminalAloneAndIsNotStopped) {
    PseudoTerminal pty;
    // The newline completes a line in canonical mode, so a read by the platform would really get
    // something. The same 2 bytes must be there at the end.
    pty.type("k\n");
    const termios before = test::mode_of(pty.slave);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        poll_from_background(pty.slave);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: no session, 11: read keys, 13: stopped";
    test::expect_same_mode(before, test::mode_of(pty.slave));
    char left[4] = {};
    ASSERT_TRUE(test::readable_within(pty.slave, 2000));
    EXPECT_EQ(read(pty.slave, left, sizeof left), 2) << "the typed line is still there";
}

}  // namespace
}  // namespace murke
