// WriteConsoleW on a console, WriteFile elsewhere; an interrupt ends a wait on a blocked pipe.
#include "platform/windows/console_stream.hpp"

#include <memory>

#include "platform/windows/console_interrupt.hpp"
#include "platform/windows/wide_text.hpp"

namespace murke {

namespace {

constexpr std::size_t buffer_size = 4096;


// Writes all of `text` through `write_some` (WriteFile or WriteConsoleW, which
// may take part of it); the error of the write that failed, NO_ERROR when all
// of it went out.
template <typename Char, typename WriteSome>
DWORD write_whole(HANDLE handle, std::basic_string_view<Char> text, WriteSome write_some) {
    while (!text.empty()) {
        DWORD n = 0;
        if (!write_some(handle, text.data(), static_cast<DWORD>(text.size()), &n)) return GetLastError();
        if (n == 0) return ERROR_WRITE_FAULT;
        text.remove_prefix(n);
    }
    return NO_ERROR;
}

DWORD write_all(HANDLE handle, std::string_view bytes) {
    return write_whole(handle, bytes, [](HANDLE h, const char* data, DWORD size, DWORD* n) {
        return WriteFile(h, data, size, n, nullptr);
    });
}

// A write to a pipe, owned by the thread that makes it: when an interrupt
// leaves that thread blocked, the record stays with it until the process ends.
struct PipeWrite {
    HANDLE handle;
    std::string bytes;
    DWORD error = NO_ERROR;
};

DWORD WINAPI write_in_thread(void* argument) {
    auto* write = static_cast<PipeWrite*>(argument);
    write->error = write_all(write->handle, write->bytes);
    return 0;
}

// An interrupt that ends the wait for a pipe write.
constexpr DWORD write_interrupted = ERROR_OPERATION_ABORTED;

// A pipe whose reader has stopped reading blocks a write, and not every
// Windows can cancel it (wine cannot): the write runs in a thread of its own
// while this one waits for it or for an interrupt.
DWORD write_to_pipe(HANDLE handle, std::string bytes) {
    auto write = std::make_unique<PipeWrite>(PipeWrite{handle, std::move(bytes)});
    const HANDLE thread = CreateThread(nullptr, 0, write_in_thread, write.get(), 0, nullptr);
    if (thread == nullptr) return write_all(handle, write->bytes);
    const HANDLE waits[] = {thread, interrupt_event()};
    if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) == WAIT_OBJECT_0 + 1) {
        CloseHandle(thread);
        (void)write.release();  // the blocked thread still uses it
        return write_interrupted;
    }
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    return write->error;
}

DWORD write_characters(HANDLE handle, std::wstring_view text) {
    return write_whole(handle, text, [](HANDLE h, const wchar_t* data, DWORD size, DWORD* n) {
        return WriteConsoleW(h, data, size, n, nullptr);
    });
}

void record_write(ConsoleStream& stream, DWORD error) {
    stream.error = error;
    stream.failed = error != NO_ERROR;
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

bool usable(HANDLE handle) { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }

bool is_console(HANDLE handle) {
    DWORD mode = 0;
    return usable(handle) && GetConsoleMode(handle, &mode);
}

bool handle_closed(HANDLE handle) {
    if (!usable(handle)) return true;
    SetLastError(NO_ERROR);
    return GetFileType(handle) == FILE_TYPE_UNKNOWN && GetLastError() != NO_ERROR;
}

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
        record_write(stream, write_characters(stream.handle, widen(ready, stream.code_page)));
        stream.pending.erase(0, whole);
        return;
    }
    std::string bytes = stream.line_ends ? with_crlf(stream.pending) : std::move(stream.pending);
    stream.pending.clear();
    if (!stream.pipe) {
        record_write(stream, write_all(stream.handle, bytes));
        return;
    }
    // Text that an interrupt cuts off is dropped without counting as a
    // failure: the run stops at its next check.
    const DWORD error = interrupt_pending() ? write_interrupted : write_to_pipe(stream.handle, std::move(bytes));
    stream.abandoned = error == write_interrupted;
    if (!stream.abandoned) record_write(stream, error);
}

}  // namespace murke
