// WriteConsoleW on a console, WriteFile elsewhere; an interrupt cancels a blocked write.
#include "platform/windows/console_stream.hpp"

#include "platform/windows/console_interrupt.hpp"
#include "platform/windows/wide_text.hpp"

namespace murke {

namespace {

constexpr std::size_t buffer_size = 4096;

bool usable(HANDLE handle) { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }

bool is_console(HANDLE handle) {
    DWORD mode = 0;
    return usable(handle) && GetConsoleMode(handle, &mode);
}

// Text that an interrupt cuts off is dropped without counting as a failure:
// the run stops at its next check.
bool write_bytes(HANDLE handle, std::string_view bytes) {
    const CancellableWrite cancellable;
    while (!bytes.empty()) {
        if (interrupt_pending()) return true;
        DWORD n = 0;
        if (!WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr) || n == 0) {
            return GetLastError() == ERROR_OPERATION_ABORTED && interrupt_pending();
        }
        bytes.remove_prefix(n);
    }
    return true;
}

bool write_characters(HANDLE handle, std::wstring_view text) {
    while (!text.empty()) {
        DWORD n = 0;
        if (!WriteConsoleW(handle, text.data(), static_cast<DWORD>(text.size()), &n, nullptr) || n == 0) return false;
        text.remove_prefix(n);
    }
    return true;
}

std::string with_crlf(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 16);
    for (const char c : bytes) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

}  // namespace

ConsoleStream::ConsoleStream(DWORD standard_handle, unsigned page, bool crlf_when_redirected)
    : handle(GetStdHandle(standard_handle)),
      console(is_console(handle)),
      code_page(page),
      line_ends(crlf_when_redirected && !console) {
    pending.reserve(buffer_size);
}

void stream_append(ConsoleStream& stream, std::string_view bytes) {
    if (stream.pending.size() + bytes.size() > buffer_size) stream_write_out(stream);
    stream.pending.append(bytes);
    if (stream.pending.size() >= buffer_size) stream_write_out(stream);
}

// After a failed write nothing more is tried: the reader is gone or the disk
// is full, and the run is about to end.
void stream_write_out(ConsoleStream& stream) {
    if (stream.failed || !usable(stream.handle) || stream.pending.empty()) {
        if (stream.failed || !usable(stream.handle)) stream.pending.clear();
        return;
    }
    if (stream.console) {
        const std::size_t whole = whole_characters(stream.pending, stream.code_page);
        const std::string_view ready = std::string_view(stream.pending).substr(0, whole);
        stream.failed = !write_characters(stream.handle, widen(ready, stream.code_page));
        stream.pending.erase(0, whole);
        return;
    }
    stream.failed = !write_bytes(stream.handle, stream.line_ends ? with_crlf(stream.pending) : stream.pending);
    stream.pending.clear();
}

}  // namespace murke
