// Switching a terminal to raw input and back, also from signal handlers:
// fatal signals, suspension and continuation.
#include "platform/terminal_mode.hpp"

#include "platform/scoped_signal.hpp"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <array>

namespace murke {

namespace {

// Global because the signal handlers can reach nothing else. `raw_fd` is the
// terminal while raw input is wanted, else -1; `raw_now` whether it is in raw
// mode at this moment; `saved_mode` the mode to give back.
volatile sig_atomic_t raw_fd = -1;
volatile sig_atomic_t raw_now = 0;
termios saved_mode{};

// The signals that do not end the process by default, cannot be caught, or
// are handled elsewhere: SIGINT is the run's own orderly stop, SIGPIPE and
// SIGXFSZ are ignored, SIGTSTP and SIGCONT are handled below. Every other
// signal, real-time ones included, ends the process by default and is caught
// to give the terminal back first.
constexpr std::array not_fatal = {SIGKILL, SIGSTOP, SIGCHLD, SIGCONT, SIGTSTP, SIGTTIN, SIGTTOU, SIGURG,
                                  SIGWINCH, SIGINT, SIGPIPE, SIGXFSZ};

bool is_fatal(int signal) {
    for (const int other : not_fatal) {
        if (signal == other) return false;
    }
    return true;
}

constexpr int signal_count = NSIG;
struct sigaction previous_fatal[signal_count];
bool caught_fatal[signal_count];
struct sigaction previous_stop{};
struct sigaction previous_continue{};

termios raw_input(termios mode) {
    mode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    mode.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF);
    mode.c_cc[VMIN] = 0;
    mode.c_cc[VTIME] = 0;
    return mode;
}

// Only the controlling terminal of this process, with its process group in
// the foreground, is ours: tcgetpgrp fails on any other terminal (`setsid`).
bool in_foreground(int fd) { return tcgetpgrp(fd) == getpgrp(); }

// Canonical input with echo: the mode a shell leaves. A terminal in any other
// mode belongs to a program that runs beside this one (another run in raw
// mode, an editor) and is left as it is.
bool in_normal_mode(const termios& mode) { return (mode.c_lflag & ICANON) != 0 && (mode.c_lflag & ECHO) != 0; }

// Sets the terminal's mode with SIGTTOU held, so that a process moved to the
// background between the check and the call is not stopped by it.
void set_mode(int fd, const termios& mode) {
    const HeldSignal ttou(SIGTTOU);
    tcsetattr(fd, TCSANOW, &mode);
}

// Gives the saved mode back, from the foreground only: from the background
// the terminal belongs to another job, and the shell has taken it back.
void give_back() {
    const int fd = raw_fd;
    if (fd >= 0 && raw_now != 0) {
        raw_now = 0;
        if (in_foreground(fd)) set_mode(fd, saved_mode);
    }
}

void take_raw() {
    const int fd = raw_fd;
    if (fd < 0 || !in_foreground(fd)) return;
    if (raw_now == 0) {
        termios current{};
        if (tcgetattr(fd, &current) != 0 || !in_normal_mode(current)) return;
        saved_mode = current;
    }
    set_mode(fd, raw_input(saved_mode));
    raw_now = 1;
}

extern "C" void restore_and_reraise(int signal) {
    give_back();
    // SA_RESETHAND has put back the default action; the signal, blocked while
    // the handler runs, ends the process as soon as the handler returns.
    raise(signal);
}

extern "C" void restore_and_stop(int /*signal*/) {
    give_back();
    // Stop as the default action would, then carry on here when continued.
    struct sigaction stop{};
    stop.sa_handler = SIG_DFL;
    sigemptyset(&stop.sa_mask);
    struct sigaction ours{};
    sigaction(SIGTSTP, &stop, &ours);
    sigset_t tstp;
    sigset_t previous;
    sigemptyset(&tstp);
    sigaddset(&tstp, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &tstp, &previous);
    raise(SIGTSTP);
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    sigaction(SIGTSTP, &ours, nullptr);
}

extern "C" void take_raw_again(int /*signal*/) { take_raw(); }

// False for a number that is no signal to catch (the real-time signals that
// the C library keeps for itself).
bool install(int signal, void (*handler)(int), int flags, struct sigaction& previous) {
    struct sigaction action{};
    action.sa_handler = handler;
    sigfillset(&action.sa_mask);
    action.sa_flags = flags;
    return sigaction(signal, &action, &previous) == 0;
}

// A signal that was ignored when the program started (nohup, a background
// job) stays ignored.
bool ignored(int signal) {
    struct sigaction current{};
    return sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

void install_handlers() {
    for (int signal = 1; signal <= SIGRTMAX && signal < signal_count; ++signal) {
        caught_fatal[signal] = is_fatal(signal) && !ignored(signal) &&
                               install(signal, restore_and_reraise, SA_RESETHAND, previous_fatal[signal]);
    }
    if (ignored(SIGTSTP)) {
        sigaction(SIGTSTP, nullptr, &previous_stop);
    } else {
        install(SIGTSTP, restore_and_stop, SA_RESTART, previous_stop);
    }
    install(SIGCONT, take_raw_again, SA_RESTART, previous_continue);
}

void remove_handlers() {
    for (int signal = 1; signal <= SIGRTMAX && signal < signal_count; ++signal) {
        if (caught_fatal[signal]) sigaction(signal, &previous_fatal[signal], nullptr);
    }
    sigaction(SIGTSTP, &previous_stop, nullptr);
    sigaction(SIGCONT, &previous_continue, nullptr);
}

// Holds every signal whose handler touches the shared state, while it changes.
class HeldSignals {
public:
    HeldSignals() {
        sigset_t all;
        sigfillset(&all);
        sigprocmask(SIG_BLOCK, &all, &previous_);
    }
    ~HeldSignals() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }
    HeldSignals(const HeldSignals&) = delete;
    HeldSignals& operator=(const HeldSignals&) = delete;

private:
    sigset_t previous_{};
};

}  // namespace

RawKeyboardMode::RawKeyboardMode(int input_fd, int output_fd) {
    if (!isatty(input_fd) || !isatty(output_fd) || !in_foreground(input_fd)) return;
    const HeldSignals held;
    raw_fd = input_fd;
    take_raw();
    if (raw_now == 0) {
        raw_fd = -1;
        return;
    }
    install_handlers();
    taken_ = true;
}

RawKeyboardMode::~RawKeyboardMode() {
    if (!taken_) return;
    const HeldSignals held;
    give_back();
    remove_handlers();
    raw_fd = -1;
}

bool RawKeyboardMode::active() const { return taken_ && raw_now != 0 && in_foreground(raw_fd); }

}  // namespace murke
