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

// Catches `signal` unless it is ignored (as under nohup); true when caught.
bool catch_fatal(int signal, struct sigaction& previous) {
    if (sigaction(signal, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) {
        return false;
    }
    struct sigaction catcher{};
    catcher.sa_handler = restore_and_reraise;
    sigemptyset(&catcher.sa_mask);
    sigaddset(&catcher.sa_mask, SIGTERM);
    sigaddset(&catcher.sa_mask, SIGHUP);
    catcher.sa_flags = SA_RESETHAND;
    return sigaction(signal, &catcher, nullptr) == 0;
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
    term_caught_ = catch_fatal(SIGTERM, previous_term_);
    hup_caught_ = catch_fatal(SIGHUP, previous_hup_);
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
    if (term_caught_) {
        sigaction(SIGTERM, &previous_term_, nullptr);
    }
    if (hup_caught_) {
        sigaction(SIGHUP, &previous_hup_, nullptr);
    }
    restore_fd = -1;
}

}  // namespace murke
