// PseudoTerminal: posix_openpt and friends.
#include "pseudo_terminal.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace murke::test {

PseudoTerminal::PseudoTerminal() {
    // O_NOCTTY keeps the terminal from becoming the controlling one of the process that opens it;
    // in_session claims it explicitly later.
    master = posix_openpt(O_RDWR | O_NOCTTY);
    // The slave side can be opened only after grantpt and unlockpt.
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        throw std::runtime_error("no pseudo-terminal");
    }
    // ptsname returns a buffer that its next call may overwrite, so the name is copied into a
    // string.
    slave_name = ptsname(master);
    slave = open(slave_name.c_str(), O_RDWR | O_NOCTTY);
    if (slave < 0) {
        throw std::runtime_error("cannot open the pseudo-terminal's slave side");
    }
    // Sets the flags the tests rely on instead of trusting the system's defaults.
    termios mode = mode_of(slave);
    mode.c_lflag |= ICANON | ECHO | ISIG | IEXTEN;
    mode.c_iflag |= IXON | ICRNL;
    mode.c_oflag |= OPOST | ONLCR;
    mode.c_cc[VMIN] = 1;
    mode.c_cc[VTIME] = 0;
    tcsetattr(slave, TCSANOW, &mode);
}

PseudoTerminal::~PseudoTerminal() {
    close_slave();
    close_master();
}

void PseudoTerminal::type(const std::string& keys) const {
    ASSERT_EQ(write(master, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
}

void PseudoTerminal::close_slave() {
    if (slave >= 0) {
        close(slave);
        // With -1 stored, a later call or the destructor does not close a number that may by then
        // belong to another file.
        slave = -1;
    }
}

void PseudoTerminal::close_master() {
    if (master >= 0) {
        close(master);
        master = -1;
    }
}

int in_session(const std::function<void(PseudoTerminal&)>& body) {
    const pid_t child = fork();
    if (child == 0) {
        alarm(10);
        PseudoTerminal pty;
        // The child of a fork leads no process group, so setsid can succeed. It must come before
        // TIOCSCTTY, which only a session leader without a terminal may use.
        if (setsid() < 0 || ioctl(pty.slave, TIOCSCTTY, 0) != 0) _exit(100);
        body(pty);
        // _exit skips the exit handlers and static destructors copied from the parent. The result
        // crosses to the parent as the exit status alone.
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return 101;
    // A child ended by its alarm gives 128 plus SIGALRM, 142 on Linux. 100 means that the session
    // could not be set up, 101 that fork or waitpid failed.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

termios mode_of(int fd) {
    termios mode{};
    EXPECT_EQ(tcgetattr(fd, &mode), 0);
    return mode;
}

void expect_same_mode(const termios& expected, const termios& actual) {
    EXPECT_EQ(expected.c_iflag, actual.c_iflag);
    EXPECT_EQ(expected.c_oflag, actual.c_oflag);
    EXPECT_EQ(expected.c_cflag, actual.c_cflag);
    EXPECT_EQ(expected.c_lflag, actual.c_lflag);
    EXPECT_EQ(std::memcmp(expected.c_cc, actual.c_cc, sizeof expected.c_cc), 0);
    EXPECT_EQ(cfgetispeed(&expected), cfgetispeed(&actual));
    EXPECT_EQ(cfgetospeed(&expected), cfgetospeed(&actual));
}

bool readable_within(int fd, int timeout_ms) {
    pollfd ready{fd, POLLIN, 0};
    // poll also answers 1 for a hang-up or an error alone, so POLLIN is checked as well.
    return poll(&ready, 1, timeout_ms) == 1 && (ready.revents & POLLIN) != 0;
}

bool take_screen(int master, std::string& screen) {
    char chunk[4096];
    const ssize_t n = read(master, chunk, sizeof chunk);
    // On a failed read n is -1, so the loop does not run and the answer is false.
    for (ssize_t i = 0; i < n; ++i) {
        if (chunk[i] != '\r') screen += chunk[i];
    }
    return n > 0;
}

}  // namespace murke::test
