// Raw keyboard input on a terminal for the life of a run, undone on every end.
#pragma once

namespace murke {

// When `input_fd` and `output_fd` are both terminals, the input one is the
// controlling terminal of this process with its process group in the
// foreground, and it is in its normal mode (canonical input with echo),
// switches its input side to raw keys: no
// line editing, no echo, Ctrl-S and Ctrl-Q as plain codes, reads that never
// wait. The signal keys stay signals, so that Ctrl-C reaches every program of
// a pipeline and Ctrl-Z suspends; output processing stays as it was.
//
// The saved mode comes back at the end of this object; on every signal that
// ends the process by default and can be caught (SIGTERM, SIGHUP, SIGSEGV,
// the real-time signals, ...), which then ends the process as it would have;
// and on Ctrl-Z (SIGTSTP) before the
// process stops. When it is continued in the foreground (SIGCONT) it takes
// raw input again. A restore is only made from the foreground, and never
// stops the process with SIGTTOU. One instance at a time.
class RawKeyboardMode {
public:
    RawKeyboardMode(int input_fd, int output_fd);
    ~RawKeyboardMode();
    RawKeyboardMode(const RawKeyboardMode&) = delete;
    RawKeyboardMode& operator=(const RawKeyboardMode&) = delete;

    // Whether the terminal is in raw mode now, so that keys can be read from
    // it without stopping the process (not while it runs in the background).
    bool active() const;

private:
    bool taken_ = false;
};

}  // namespace murke
