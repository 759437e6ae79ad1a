// PosixPlatform: buffered console, non-waiting keyboard, signals, files.
#include "platform/posix_platform.hpp"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <span>

#include <poll.h>
#include <signal.h>

#include "platform/case_insensitive_open.hpp"
#include "platform/locale_charset.hpp"
#include "platform/posix_files.hpp"

namespace murke {

namespace {

// A terminal gets its text in small blocks, so that a paused or stopped
// listing shows what came before; a pipe or a file in the blocks of the
// output file's stream, so that a run takes a few writes.
constexpr std::size_t terminal_buffer_size = 4096;
constexpr std::size_t stream_buffer_size = 16384;

std::size_t buffer_size_for(int fd) { return ::isatty(fd) == 1 ? terminal_buffer_size : stream_buffer_size; }

std::span<const std::uint8_t> as_bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

constexpr short hang_up_events = POLLHUP | POLLERR | POLLNVAL;

ConsoleFacts facts_of(int fd, bool closed) {
    ConsoleFacts facts;
    facts.closed = closed;
    if (closed) return facts;
    facts.terminal = ::isatty(fd) == 1;
    facts.regular_file = regular_file_on(fd);
    return facts;
}

}  // namespace

// The listing stops for good at an interrupt, messages only while one is pending.
PosixPlatform::PosixPlatform(int input_fd, int output_fd, int message_fd, bool output_closed)
    : output_(stream_on(output_fd, write_until_interrupt)),
      messages_(stream_on(message_fd, write_unless_interrupted)),
      charset_(locale_message_charset()),
      console_facts_(facts_of(output_fd, output_closed)),
      messages_to_terminal_(::isatty(message_fd) == 1),
      input_fd_(input_fd),
      keyboard_mode_(input_fd, output_fd),
      keyboard_fd_(keyboard_mode_.active() ? input_fd : -1) {
}

PosixPlatform::~PosixPlatform() {
    (void)console_flush();
    for (const Stream* stream : {&output_, &messages_}) {
        if (stream->own) ::close(stream->fd);
    }
}

PosixPlatform::Stream PosixPlatform::stream_on(int fd, WriteResult (*write)(int, std::span<const std::uint8_t>)) {
    const int own = open_own_writer(fd);
    const std::size_t capacity = buffer_size_for(fd);
    return Stream{own >= 0 ? own : fd, own >= 0, write, std::make_unique_for_overwrite<char[]>(capacity), capacity};
}

// After a failed write nothing more is tried: the reader is gone or the disk
// is full, and the run is about to end. Text that an interrupt cuts off is
// dropped without counting as a failure: the run stops at its next check.
void PosixPlatform::write_now(Stream& stream, std::string_view bytes) {
    if (stream.failed || bytes.empty()) return;
    if (stream.write(stream.fd, as_bytes(bytes)) == WriteResult::failed) {
        stream.failed = true;
        stream.error = errno;
    }
}

ConsoleFailure PosixPlatform::console_failure() const {
    if (!output_.failed) return ConsoleFailure::none;
    const int e = output_.error;
    return e == ENOSPC || e == EFBIG || e == EIO ? ConsoleFailure::disk_full : ConsoleFailure::gone;
}

void PosixPlatform::append(Stream& stream, std::string_view bytes) {
    if (bytes.empty()) return;
    if (stream.used + bytes.size() > stream.capacity) write_out(stream);
    if (bytes.size() >= stream.capacity) {
        write_now(stream, bytes);
        return;
    }
    std::memcpy(stream.buffer.get() + stream.used, bytes.data(), bytes.size());
    stream.used += bytes.size();
}

void PosixPlatform::write_out(Stream& stream) {
    write_now(stream, std::string_view(stream.buffer.get(), stream.used));
    stream.used = 0;
}

bool PosixPlatform::console_write(std::string_view bytes) {
    if (messages_.used != 0) write_out(messages_);
    append(output_, bytes);
    return !output_.failed;
}

void PosixPlatform::message_write(std::string_view bytes) {
    if (output_.used != 0) write_out(output_);
    append(messages_, bytes);
    if (messages_to_terminal_) write_out(messages_);
}

bool PosixPlatform::console_flush() {
    write_out(output_);
    write_out(messages_);
    return !output_.failed;
}

int PosixPlatform::poll_keyboard() {
    if (keyboard_fd_ < 0 || !keyboard_mode_.active()) {
        return 0;
    }
    pollfd ready{keyboard_fd_, POLLIN, 0};
    if (::poll(&ready, 1, 0) <= 0) {
        return 0;
    }
    if ((ready.revents & POLLIN) == 0) {
        if ((ready.revents & hang_up_events) != 0) {
            lose_keyboard();
        }
        return 0;
    }
    std::uint8_t key = 0;
    const ssize_t n = ::read(keyboard_fd_, &key, 1);
    if (n == 1) {
        return key;
    }
    // A terminal that reports input and then gives none (or fails) has hung up.
    if (n == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) {
        lose_keyboard();
    }
    return 0;
}

bool PosixPlatform::interrupt_requested() { return take_interrupt(); }

bool PosixPlatform::console_idle() { return (keyboard_fd_ < 0 || !keyboard_mode_.active()) && !interrupt_pending(); }

bool PosixPlatform::wait_for_key() {
    if (keyboard_fd_ < 0 || !keyboard_mode_.active()) {
        return false;
    }
    // SIGINT stays blocked between the check of the flag and the wait, and
    // ppoll lets it in again while it waits, so no interrupt can slip between.
    const HeldSignal held(SIGINT);
    bool readable = false;
    while (!interrupt_pending()) {
        pollfd ready{keyboard_fd_, POLLIN, 0};
        const int n = ::ppoll(&ready, 1, nullptr, held.letting_in());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n > 0 && (ready.revents & POLLIN) != 0) {
            readable = true;
        } else {
            lose_keyboard();
        }
        break;
    }
    return readable;
}

// The tables are std::vector objects whose owner catches std::bad_alloc; there
// is no separate budget to keep here.
bool PosixPlatform::reserve_memory(std::size_t /*bytes*/) { return true; }

InputLookup PosixPlatform::find_input(const std::string& name, const std::string& typed) {
    return find_ignoring_case(name, typed);
}

std::unique_ptr<InputFile> PosixPlatform::open_input(const std::string& path) {
    return open_posix_input(path);
}

std::unique_ptr<InputFile> PosixPlatform::open_standard_input() {
    return posix_standard_input(input_fd_);
}

std::optional<FileIdentity> PosixPlatform::identity_of(const std::string& name) {
    return posix_identity_of(name);
}

std::string PosixPlatform::resolved_name(const std::string& name) { return posix_resolved_name(name); }

std::unique_ptr<OutputFile> PosixPlatform::open_output(const std::string& name, OutputMode mode) {
    return open_posix_output(name, mode);
}

}  // namespace murke
