// The buffered text-mode stream that listing text takes on its way into an output file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/platform.hpp"

namespace murke {

// Bytes waiting for `file`; every line feed is stored as carriage return and
// line feed, every other byte unchanged. Open while `file` is set.
struct TextStream {
    // Large enough that a function's listing takes a few writes.
    static constexpr std::size_t buffer_size = 16384;

    TextStream() = default;
    TextStream(const TextStream&) = delete;
    TextStream& operator=(const TextStream&) = delete;
    // A run that unwinds still gets its buffered text written out and the file
    // closed, as C stdio does at exit.
    ~TextStream();

    std::unique_ptr<OutputFile> file;
    std::array<std::uint8_t, buffer_size> buffer;  // not zeroed: only `used` bytes count
    std::size_t used = 0;
    // A write to the file failed since the stream was opened; it stays set
    // so that a failure inside a buffered put is not lost.
    bool failed = false;
};

// Each answers false once any write to the file has failed since it was
// opened. A buffer that cannot be written is dropped; the stream goes on
// with an empty one. A closed stream takes nothing and answers false.
bool text_write(TextStream& stream, std::string_view text);
bool text_put(TextStream& stream, std::uint8_t byte);
bool text_flush(TextStream& stream);
// Writes out the buffer and closes the file; the stream is closed afterwards
// even when this answers false.
bool text_close(TextStream& stream);

}  // namespace murke
