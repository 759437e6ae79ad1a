// The Platform of a POSIX system: console on standard output, keys from the terminal.
#pragma once

#include <signal.h>
#include <string>
#include <unistd.h>

#include "platform/interrupt_signal.hpp"
#include "platform/platform.hpp"
#include "platform/scoped_signal.hpp"
#include "platform/terminal_mode.hpp"

namespace murke {

// Console text goes to `output_fd` through a buffer of a few KiB, written out
// when full, on console_flush and at the end. Keys come from `input_fd` only
// when it is a terminal in the foreground, switched to raw input for the
// lifetime of this object; anything else (a pipe, a file, a closed descriptor)
// is never read. SIGINT is caught as an interrupt request, SIGPIPE ignored so
// that a closed pipe on standard output ends nothing. The descriptors stay
// open at the end. One instance at a time (signal handling is process-wide).
class PosixPlatform final : public Platform {
public:
    explicit PosixPlatform(int input_fd = STDIN_FILENO, int output_fd = STDOUT_FILENO);
    ~PosixPlatform() override;
    PosixPlatform(const PosixPlatform&) = delete;
    PosixPlatform& operator=(const PosixPlatform&) = delete;

    void console_write(std::string_view bytes) override;
    void console_flush() override;

    int poll_keyboard() override;
    bool interrupt_requested() override;
    bool wait_for_key() override;

    bool reserve_memory(std::size_t bytes) override;

    std::unique_ptr<InputFile> open_input(const std::string& name) override;
    std::unique_ptr<OutputFile> open_output(const std::string& name, OutputMode mode) override;

private:
    // The keyboard is gone for good (the terminal hung up).
    void lose_keyboard() { keyboard_fd_ = -1; }

    int output_fd_;
    std::string console_;
    ScopedSignal pipe_signal_{SIGPIPE, SIG_IGN};
    InterruptCatcher interrupt_;
    RawKeyboardMode keyboard_mode_;
    int keyboard_fd_;  // -1 when there is no keyboard to read
};

}  // namespace murke
