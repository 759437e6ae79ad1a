// A pseudo-terminal pair, and termios helpers, for tests of the keyboard path.
#pragma once

#include <functional>
#include <string>

#include <termios.h>

namespace murke::test {

// Both sides open, neither the controlling terminal of this process. The slave
// starts in the usual interactive mode (canonical, echo, signals, flow control).
struct PseudoTerminal {
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    // Writes keys as if typed.
    void type(const std::string& keys) const;
    // Hangs the terminal up.
    void close_master();
    // Closes this process's slave side; once no process holds it open, the
    // master side gives what is left to read and then fails.
    void close_slave();

    int master = -1;
    int slave = -1;
    std::string slave_name;
};

// Runs `body` in a child process that leads a new session whose controlling
// terminal is a new pseudo-terminal, its process group in the foreground, as
// a shell starts a job; answers 0 when `body` passed, 1 when an assertion of
// it failed, else what ended the child.
int in_session(const std::function<void(PseudoTerminal&)>& body);

termios mode_of(int fd);
// Fails the current test when the two modes differ in any field.
void expect_same_mode(const termios& expected, const termios& actual);
// Whether `fd` has input within `timeout_ms`.
bool readable_within(int fd, int timeout_ms);
// Reads once what the terminal of `master` shows and appends it to `screen`
// without carriage returns; false when nothing more comes.
bool take_screen(int master, std::string& screen);

}  // namespace murke::test
