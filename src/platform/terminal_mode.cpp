// Switching a terminal to raw input and back, also from the handler of a fatal signal.
#include "platform/terminal_mode.hpp"

#include <unistd.h>

namespace murke {

namespace {

// Global because the SIGTERM and SIGHUP handler can reach nothing else.
volatile sig_atomic_t restore_fd = -1;
termios restore_mode{};

extern "C" void restore_and_reraise(int signal) {
    if (restore_fd >= 0) {
        tcsetattr(restore_fd, TCSANOW, &restore_mode);
    }
    // SA_RESETHAND has put back the default action; the signal, blocked while
    // the handler runs, ends the process as soon as the handler returns.
    raise(signal);
}

termios raw_input(termios mode) {
    mode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
    mode.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF);
    mode.c_cc[VMIN] = 0;
    mode.c_cc[VTIME] = 0;
    return mode;
}

}  // namespace

RawKeyboardMode::RawKeyboardMode(int fd) {
    if (!isatty(fd) || tcgetattr(fd, &saved_) != 0) {
        return;
    }
    // Changing the mode from the background would stop the process (SIGTTOU).
    const pid_t foreground = tcgetpgrp(fd);
    if (foreground != -1 && foreground != getpgrp()) {
        return;
    }
    restore_mode = saved_;
    restore_fd = fd;
    term_.emplace(SIGTERM, restore_and_reraise, SA_RESETHAND, std::initializer_list<int>{SIGTERM, SIGHUP});
    hup_.emplace(SIGHUP, restore_and_reraise, SA_RESETHAND, std::initializer_list<int>{SIGTERM, SIGHUP});
    const termios raw = raw_input(saved_);
    if (tcsetattr(fd, TCSANOW, &raw) == 0) {
        fd_ = fd;
    } else {
        release_signals();
    }
}

RawKeyboardMode::~RawKeyboardMode() {
    if (fd_ >= 0) {
        tcsetattr(fd_, TCSANOW, &saved_);
        release_signals();
    }
}

void RawKeyboardMode::release_signals() {
    term_.reset();
    hup_.reset();
    restore_fd = -1;
}

}  // namespace murke
