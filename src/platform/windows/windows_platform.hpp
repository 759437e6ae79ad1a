// The Platform of a Windows console program: console streams, console keys, Win32 files.
#pragma once

#include <string>

#include "platform/platform.hpp"
#include "platform/windows/console_interrupt.hpp"
#include "platform/windows/console_keys.hpp"
#include "platform/windows/console_stream.hpp"

namespace murke {

// The listing goes to standard output, messages to standard error, each
// through a buffer of a few KiB, written out when full, before the other
// stream is written, on console_flush and at the end. On a console both are
// written as characters: the listing read as code page 932, the messages in
// their character set, which is UTF-8 when the console's output code page is
// 65001 and Shift-JIS otherwise. Redirected, both are bytes, the listing with
// CR LF line ends as Windows console programs write. Keys come from the
// console when standard input and output are both consoles (see
// console_keys.hpp); Ctrl-C and Ctrl-Break are interrupt requests. Standard
// input is read as the CRL file only when it is no console. One
// instance at a time (the control handler is process-wide).
class WindowsPlatform final : public Platform {
public:
    WindowsPlatform();
    ~WindowsPlatform() override;
    WindowsPlatform(const WindowsPlatform&) = delete;
    WindowsPlatform& operator=(const WindowsPlatform&) = delete;

    bool console_write(std::string_view bytes) override;
    void message_write(std::string_view bytes) override;
    bool console_flush() override;
    MessageCharset message_charset() const override { return charset_; }
    ConsoleFacts console_facts() const override { return console_facts_; }
    bool messages_to_terminal() const override { return messages_.console; }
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
    MessageCharset charset_;
    ConsoleStream output_;
    ConsoleStream messages_;
    ConsoleFacts console_facts_;
    InterruptCatcher interrupt_;
    RawConsoleInput keyboard_;
};

}  // namespace murke
