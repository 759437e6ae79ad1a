// Text-mode translation and buffering on top of an OutputFile.
#include "platform/text_stream.hpp"

#include <span>

namespace murke {

namespace {

constexpr std::uint8_t carriage_return = 0x0D;
constexpr std::uint8_t line_feed = 0x0A;

void put_raw(TextStream& stream, std::uint8_t byte) {
    stream.buffer[stream.used++] = byte;
    if (stream.used == stream.buffer.size()) text_flush(stream);
}

}  // namespace

TextStream::~TextStream() {
    if (file != nullptr) {
        text_close(*this);
    }
}

bool text_put(TextStream& stream, std::uint8_t byte) {
    if (stream.file == nullptr) {
        return false;
    }
    if (byte == line_feed) {
        put_raw(stream, carriage_return);
    }
    put_raw(stream, byte);
    return !stream.failed;
}

bool text_write(TextStream& stream, std::string_view text) {
    if (stream.file == nullptr) {
        return false;
    }
    // The listing comes in pieces of a few bytes: a plain loop is cheaper
    // than searching each piece for line feeds. A piece that fits even with
    // every byte a line feed goes straight into the buffer, which it cannot
    // fill, so the writes to the file fall where they would byte by byte.
    if (2 * text.size() < stream.buffer.size() - stream.used) {
        std::uint8_t* out = stream.buffer.data() + stream.used;
        for (const char c : text) {
            const auto byte = static_cast<std::uint8_t>(c);
            if (byte == line_feed) *out++ = carriage_return;
            *out++ = byte;
        }
        stream.used = static_cast<std::size_t>(out - stream.buffer.data());
        return !stream.failed;
    }
    for (const char c : text) {
        const auto byte = static_cast<std::uint8_t>(c);
        if (byte == line_feed) {
            put_raw(stream, carriage_return);
        }
        put_raw(stream, byte);
    }
    return !stream.failed;
}

bool text_flush(TextStream& stream) {
    if (stream.file == nullptr) {
        return false;
    }
    const std::span<const std::uint8_t> pending(stream.buffer.data(), stream.used);
    stream.used = 0;
    if (!pending.empty() && !stream.file->write(pending)) stream.failed = true;
    return !stream.failed;
}

bool text_close(TextStream& stream) {
    if (stream.file == nullptr) {
        return false;
    }
    const bool flushed = text_flush(stream);
    const bool closed = stream.file->close();
    stream.file.reset();
    stream.failed = false;
    return flushed && closed;
}

}  // namespace murke
