// The Platform of a POSIX system: console on standard output, keys from the terminal.
#pragma once

#include <signal.h>

#include <memory>
#include <string>
#include <unistd.h>

#include "platform/fd_io.hpp"
#include "platform/interrupt_signal.hpp"
#include "platform/platform.hpp"
#include "platform/scoped_signal.hpp"
#include "platform/terminal_mode.hpp"

namespace murke {

// The listing goes to `output_fd`, messages to `message_fd`, each through a
// buffer of a few KiB (4 on a terminal, 16 elsewhere), written out when full,
// before the other stream is written, on console_flush and at the end;
// messages to a terminal are also written at once, so that a person sees the
// progress as it happens. Keys come from `input_fd` only when it and
// `output_fd` are both terminals and this process is in the foreground; the
// terminal is then switched to raw input for the lifetime of this object (see
// terminal_mode.hpp). Anything else (a pipe, a file, a closed descriptor) is
// never read. SIGINT is caught as an interrupt request; SIGPIPE and SIGXFSZ
// are ignored, so that a closed pipe or a file-size limit makes the write fail
// instead of killing the process. Messages are written in the character set of
// the locale (UTF-8 or else Shift-JIS). A pipe or a terminal is written
// through a descriptor of this object's own that never waits (see
// open_own_writer), so that an interrupt always ends a wait for room. After an
// interrupt nothing more is written to `output_fd`, and a message waits a
// second at most for room. `output_closed` tells that `output_fd` was closed at
// start and stands in for nothing. The descriptors given stay open at the end.
// `input_fd` is also where a CRL file given as "-" is read from; it is then no
// terminal, so no key is read from it. One instance at a time (signal handling
// is process-wide).
class PosixPlatform final : public Platform {
public:
    explicit PosixPlatform(int input_fd = STDIN_FILENO, int output_fd = STDOUT_FILENO,
                           int message_fd = STDERR_FILENO, bool output_closed = false);
    ~PosixPlatform() override;
    PosixPlatform(const PosixPlatform&) = delete;
    PosixPlatform& operator=(const PosixPlatform&) = delete;

    bool console_write(std::string_view bytes) override;
    void message_write(std::string_view bytes) override;
    bool console_flush() override;
    MessageCharset message_charset() const override { return charset_; }
    ConsoleFacts console_facts() const override { return console_facts_; }
    bool messages_to_terminal() const override { return messages_to_terminal_; }
    ConsoleFailure console_failure() const override;

    int poll_keyboard() override;
    bool interrupt_requested() override;
    bool console_idle() override;
    bool wait_for_key() override;

    bool reserve_memory(std::size_t bytes) override;

    InputLookup find_input(const std::string& name, const std::string& typed) override;
    std::unique_ptr<InputFile> open_input(const std::string& path) override;
    std::unique_ptr<InputFile> open_standard_input() override;
    std::optional<FileIdentity> identity_of(const std::string& name) override;
    std::string resolved_name(const std::string& name) override;
    std::unique_ptr<OutputFile> open_output(const std::string& name, OutputMode mode) override;

private:
    // The keyboard is gone for good (the terminal hung up).
    void lose_keyboard() { keyboard_fd_ = -1; }

    // One buffered standard stream; `failed` stays set after a failed write,
    // with `error` the errno of that write. `fd` is the stream's own
    // descriptor from `open_own_writer` when `own`, else the one given.
    struct Stream {
        int fd;
        bool own;
        WriteResult (*write)(int, std::span<const std::uint8_t>);
        std::unique_ptr<char[]> buffer;  // not zeroed: only the pages written are touched
        std::size_t capacity;
        std::size_t used = 0;
        bool failed = false;
        int error = 0;
    };
    static Stream stream_on(int fd, WriteResult (*write)(int, std::span<const std::uint8_t>));
    static void write_now(Stream& stream, std::string_view bytes);
    static void append(Stream& stream, std::string_view bytes);
    static void write_out(Stream& stream);

    Stream output_;
    Stream messages_;
    MessageCharset charset_;
    ConsoleFacts console_facts_;
    bool messages_to_terminal_;
    ScopedSignal pipe_signal_{SIGPIPE, SIG_IGN};
    ScopedSignal file_size_signal_{SIGXFSZ, SIG_IGN};
    InterruptCatcher interrupt_;
    int input_fd_;
    RawKeyboardMode keyboard_mode_;
    int keyboard_fd_;  // -1 when there is no keyboard to read
};

}  // namespace murke
