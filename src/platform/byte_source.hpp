// Bytes read in order from a file, a pipe or standard input, with a failed
// read told apart from the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace murke {

// What one read gave: `count` bytes, fewer than asked only at the end of
// the input or when it `failed` (an error of the system, not the end).
struct ReadResult {
    std::size_t count = 0;
    bool failed = false;
};

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Reads until `into` is full, the input ends or a read fails.
    virtual ReadResult read(std::span<std::uint8_t> into) = 0;
};

// The file `name` (UTF-8) as it stands, read as bytes: a regular file, a
// FIFO, a device, a pipe such as /dev/fd/63. nullptr when it cannot be opened.
std::unique_ptr<ByteSource> open_byte_source(const std::string& name);

// Standard input, read as bytes (on Windows too: no end at 1AH, no CR LF
// translation), as long as the process has it.
std::unique_ptr<ByteSource> standard_input_source();

}  // namespace murke
