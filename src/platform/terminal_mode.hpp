// Raw keyboard input on a terminal for the life of a run, undone on every end.
#pragma once

#include <termios.h>

#include <optional>

#include "platform/scoped_signal.hpp"

namespace murke {

// When `fd` is a terminal that this process may control (it is not running in
// the background of it), switches its input side to raw keys: no line editing,
// no echo, Ctrl-C, Ctrl-S and Ctrl-Q as plain codes, reads that never wait.
// Output processing stays as it was. The saved mode comes back at the end of
// this object and on SIGTERM or SIGHUP, which then end the process as they
// would have. One instance at a time.
class RawKeyboardMode {
public:
    explicit RawKeyboardMode(int fd);
    ~RawKeyboardMode();
    RawKeyboardMode(const RawKeyboardMode&) = delete;
    RawKeyboardMode& operator=(const RawKeyboardMode&) = delete;

    // Whether the terminal is in raw mode, so that keys can be read from it.
    bool active() const { return fd_ >= 0; }

private:
    // Puts back the previous handling of SIGTERM and SIGHUP.
    void release_signals();

    int fd_ = -1;
    termios saved_{};
    std::optional<ScopedSignal> term_;
    std::optional<ScopedSignal> hup_;
};

}  // namespace murke
