// WriteConsoleW on a console, WriteFile elsewhere; an interrupt ends a wait on a blocked pipe.
#include "platform/windows/console_stream.hpp"

#include <memory>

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

bool write_all(HANDLE handle, std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD n = 0;
        if (!WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr) || n == 0) return false;
        bytes.remove_prefix(n);
    }
    return true;
}

// A write to a pipe, owned by the thread that makes it: when an interrupt
// leaves that thread blocked, the record stays with it until the process ends.
struct PipeWrite {
    HANDLE handle;
    std::string bytes;
    bool written = false;
};

DWORD WINAPI write_in_thread(void* argument) {
    auto* write = static_cast<PipeWrite*>(argument);
    write->written = write_all(write->handle, write->bytes);
    return 0;
}

enum class WriteEnd { done, failed, interrupted };

// A pipe whose reader has stopped reading blocks a write, and not every
// Windows can cancel it (wine cannot): the write runs in a thread of its own
// while this one waits for it or for an interrupt.
WriteEnd write_to_pipe(HANDLE handle, std::string bytes) {
    auto write = std::make_unique<PipeWrite>(PipeWrite{handle, std::move(bytes)});
    const HANDLE thread = CreateThread(nullptr, 0, write_in_thread, write.get(), 0, nullptr);
    if (thread == nullptr) return write_all(handle, write->bytes) ? WriteEnd::done : WriteEnd::failed;
    const HANDLE waits[] = {thread, interrupt_event()};
    if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) == WAIT_OBJECT_0 + 1) {
        CloseHandle(thread);
        (void)write.release();  // the blocked thread still uses it
        return WriteEnd::interrupted;
    }
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    return write->written ? WriteEnd::done : WriteEnd::failed;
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
      pipe(usable(handle) && GetFileType(handle) == FILE_TYPE_PIPE),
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
    if (stream.failed || stream.abandoned || !usable(stream.handle)) {
        stream.pending.clear();
        return;
    }
    if (stream.pending.empty()) return;
    if (stream.console) {
        const std::size_t whole = whole_characters(stream.pending, stream.code_page);
        const std::string_view ready = std::string_view(stream.pending).substr(0, whole);
        stream.failed = !write_characters(stream.handle, widen(ready, stream.code_page));
        stream.pending.erase(0, whole);
        return;
    }
    std::string bytes = stream.line_ends ? with_crlf(stream.pending) : std::move(stream.pending);
    stream.pending.clear();
    if (!stream.pipe) {
        stream.failed = !write_all(stream.handle, bytes);
        return;
    }
    // Text that an interrupt cuts off is dropped without counting as a
    // failure: the run stops at its next check.
    const WriteEnd end = interrupt_pending() ? WriteEnd::interrupted : write_to_pipe(stream.handle, std::move(bytes));
    stream.failed = end == WriteEnd::failed;
    stream.abandoned = end == WriteEnd::interrupted;
}

}  // namespace murke
