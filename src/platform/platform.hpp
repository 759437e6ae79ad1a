// The services the disassembler needs from the machine: console, keyboard,
// memory budget and files. The real implementation sits on POSIX; tests
// replace it with a scripted one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace murke {

// A file opened read-only in binary mode.
class InputFile {
public:
    virtual ~InputFile() = default;
    // Positions the file at `offset` bytes from its start.
    virtual bool seek(std::uint32_t offset) = 0;
    // Reads up to `into.size()` bytes; a short count at the end is no error.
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
    append,  // "a+": create, or append after dropping one trailing 0x1A
};

class Platform {
public:
    virtual ~Platform() = default;

    // Console: one buffered byte stream on standard output, in call order.
    virtual void console_write(std::string_view bytes) = 0;
    virtual void console_flush() = 0;

    // Keyboard. `poll_keyboard` never waits and reads at most one key; 0 means
    // no key. `interrupt_requested` reports (and clears) an interrupt signal
    // that arrived since the last call. `wait_for_key` blocks until a key may
    // be read; it answers false when waiting is pointless (an interrupt is
    // pending, or the keyboard is gone), without clearing the interrupt.
    virtual int poll_keyboard() = 0;
    virtual bool interrupt_requested() = 0;
    virtual bool wait_for_key() = 0;

    // Memory: false when `bytes` more cannot be reserved for the run.
    virtual bool reserve_memory(std::size_t bytes) = 0;

    // Files: nullptr when the file cannot be opened.
    virtual std::unique_ptr<InputFile> open_input(const std::string& name) = 0;
    virtual std::unique_ptr<OutputFile> open_output(const std::string& name,
                                                    OutputMode mode) = 0;
};

}  // namespace murke
