// A scripted platform for in-process runs: console text captured, keys and
// interrupts from a queue, files in memory, memory and disk space limited.
#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.hpp"

namespace murke::test {

class FakePlatform final : public Platform {
public:
    // Keys the keyboard gives, in order; an entry of `interrupt` stands for an
    // interrupt signal arriving at that point instead of a key.
    static constexpr int interrupt = -1;

    std::string console;  // standard output and standard error, in call order
    std::string out;      // standard output alone
    std::string err;      // standard error alone
    std::deque<int> keys;
    std::map<std::string, std::string> files;

    std::optional<std::size_t> memory_left;  // unlimited when empty
    std::optional<std::size_t> disk_left;    // bytes the output files may still take
    bool input_close_fails = false;
    int output_opens_allowed = -1;           // -1: every open succeeds
    std::optional<std::size_t> console_left;  // bytes standard output still takes
    MessageCharset charset = MessageCharset::shift_jis;
    std::vector<std::string> not_regular;    // files that are FIFOs or devices
    // Standard input as a CRL source; nothing: a terminal.
    std::optional<std::string> standard_input;
    ConsoleFacts facts;                      // what standard output is
    bool stderr_terminal = false;
    ConsoleFailure failure_cause = ConsoleFailure::gone;  // once the console fails
    std::map<std::string, std::string> links;  // symbolic links and their targets

    int reads = 0;
    int output_opens = 0;
    int open_files = 0;
    int most_open_files = 0;
    int waits = 0;
    std::vector<std::size_t> reservations;

    bool console_write(std::string_view bytes) override;
    void message_write(std::string_view bytes) override {
        console += bytes;
        err += bytes;
    }
    bool console_flush() override {
        if (interrupt_at_flush) keys.push_front(interrupt);
        interrupt_at_flush = false;
        console_failed = console_failed || console_failed_at_flush;
        return !console_failed;
    }
    MessageCharset message_charset() const override { return charset; }
    ConsoleFacts console_facts() const override { return facts; }
    bool messages_to_terminal() const override { return stderr_terminal; }
    ConsoleFailure console_failure() const override { return console_failed ? failure_cause : ConsoleFailure::none; }
    std::string resolved_name(const std::string& name) override;
    int poll_keyboard() override;
    bool interrupt_requested() override;
    bool wait_for_key() override;
    bool reserve_memory(std::size_t bytes) override;
    InputLookup find_input(const std::string& name, const std::string& typed) override;
    std::unique_ptr<InputFile> open_input(const std::string& path) override;
    std::unique_ptr<InputFile> open_standard_input() override;
    std::optional<FileIdentity> identity_of(const std::string& name) override;
    std::unique_ptr<OutputFile> open_output(const std::string& name, OutputMode mode) override;

    void opened();
    void closed() { --open_files; }
    bool regular(const std::string& name) const;

    bool console_failed = false;
    bool console_failed_at_flush = false;  // the text fails when written out
    bool interrupt_at_flush = false;       // an interrupt arrives at the next flush
};

}  // namespace murke::test
