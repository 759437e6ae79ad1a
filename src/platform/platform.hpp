// The services the disassembler needs from the machine: console, keyboard,
// memory budget and files. The real implementation sits on POSIX; tests
// replace it with a scripted one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace murke {

// What tells two names of one file apart from two files: on POSIX the device
// and inode, so links and case variants of a name count as the same file.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// The input opened read-only in binary mode: a regular file, or standard
// input. It is read from its start, once, in order.
class InputFile {
public:
    virtual ~InputFile() = default;
    virtual FileIdentity identity() const = 0;
    // Reads until `into` is full or the input ends; a short count is no error.
    virtual std::size_t read(std::span<std::uint8_t> into) = 0;
    virtual bool close() = 0;
};

// A file opened for writing raw bytes; text-mode translation and buffering
// are done above it (text_stream.hpp).
class OutputFile {
public:
    virtual ~OutputFile() = default;
    // Writes all of `bytes`; false when any of them could not be written.
    virtual bool write(std::span<const std::uint8_t> bytes) = 0;
    virtual bool close() = 0;
};

// The byte that ends an MS-DOS text file.
inline constexpr std::uint8_t end_mark = 0x1A;

enum class OutputMode {
    create,  // "w": create, or empty an existing file
    append,  // "a+": create, or append after dropping one trailing 0x1A of a
             // regular file; anything else (a FIFO, a device) is opened
             // write-only and never read
};

// Where the input file named `name` is stored: the name `typed` by the user
// when it equals `name` without regard to ASCII case and exists; else `name`
// when it exists; else the single entry of its folder that equals it without
// regard to case. `path` is empty when there is none, and `several` tells
// when more than one entry matched.
struct InputLookup {
    std::string path;
    bool several = false;
};

// The character set that messages are written in.
enum class MessageCharset { shift_jis, utf8 };

// What standard output was when the run started.
struct ConsoleFacts {
    bool closed = false;    // it was closed, and stands in for nothing
    bool terminal = false;  // it is a terminal
    // The file it writes into when that is a regular file.
    std::optional<FileIdentity> regular_file;
};

// Why standard output stopped taking text.
enum class ConsoleFailure {
    none,
    gone,       // its reader is gone (or anything else that needs no message)
    disk_full,  // no room left on its disk, a file-size limit, an I/O error
};

class Platform {
public:
    virtual ~Platform() = default;

    // Console: standard output carries the listing alone, standard error
    // everything else. Both are buffered; text on one is written out before
    // text goes to the other, so that one terminal shows them in call order.
    // `console_write` answers false once any write to standard output has
    // failed (its reader is gone, or its disk is full); `console_flush` answers
    // the same after writing out both.
    virtual bool console_write(std::string_view bytes) = 0;
    virtual void message_write(std::string_view bytes) = 0;
    virtual bool console_flush() = 0;
    virtual MessageCharset message_charset() const = 0;
    virtual ConsoleFacts console_facts() const { return {}; }
    // Whether standard error is a terminal.
    virtual bool messages_to_terminal() const { return false; }
    // Why `console_write` answered false, once it has.
    virtual ConsoleFailure console_failure() const { return ConsoleFailure::gone; }

    // Keyboard. `poll_keyboard` never waits and reads at most one key; 0 means
    // no key. `interrupt_requested` reports (and clears) an interrupt signal
    // that arrived since the last call. `wait_for_key` blocks until a key may
    // be read; it answers false when waiting is pointless (an interrupt is
    // pending, or the keyboard is gone), without clearing the interrupt.
    virtual int poll_keyboard() = 0;
    virtual bool interrupt_requested() = 0;
    virtual bool wait_for_key() = 0;
    // Whether no key can be read and no interrupt is pending, so that a poll
    // and an interrupt check now would find nothing; cheap, asked before an
    // instruction and, once true, again after the next block of listing
    // text. False unless the platform knows it for certain.
    virtual bool console_idle() { return false; }

    // Memory: false when `bytes` more cannot be reserved for the run.
    virtual bool reserve_memory(std::size_t bytes) = 0;

    // Files. `find_input` looks for the input file, whose stored name may
    // differ in the case of its letters from `name`: see InputLookup.
    virtual InputLookup find_input(const std::string& name, const std::string& typed) = 0;
    // `path` as it stands; nullptr when it cannot be opened, or is no regular file.
    virtual std::unique_ptr<InputFile> open_input(const std::string& path) = 0;
    // Standard input as the CRL file (a pipe, a FIFO, a redirected file);
    // nullptr when it is a terminal, a directory or closed. Closing it leaves
    // the process's descriptor open.
    virtual std::unique_ptr<InputFile> open_standard_input() = 0;
    // The file that `name` stands for (links followed); nothing when none.
    virtual std::optional<FileIdentity> identity_of(const std::string& name) = 0;
    // The name that `name` stands for once its symbolic links are followed,
    // to the end of the chain even when that names no file; `name` itself
    // when it is no link.
    virtual std::string resolved_name(const std::string& name) { return name; }
    virtual std::unique_ptr<OutputFile> open_output(const std::string& name,
                                                    OutputMode mode) = 0;
};

}  // namespace murke
