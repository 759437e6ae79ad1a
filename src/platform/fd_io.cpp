// Read and write loops over read(2) and write(2).
#include "platform/fd_io.hpp"

#include "platform/interrupt_signal.hpp"

#include <cerrno>

#include <poll.h>
#include <unistd.h>

namespace murke {

namespace {

WriteResult write_bytes(int fd, std::span<const std::uint8_t> bytes, bool (*interrupted)()) {
    while (!bytes.empty()) {
        if (interrupted()) return WriteResult::interrupted;
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n > 0) {
            bytes = bytes.subspan(static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // A descriptor left non-blocking by another process: wait for room
            // rather than drop the text.
            pollfd ready{fd, POLLOUT, 0};
            if (::poll(&ready, 1, -1) < 0 && errno != EINTR) return WriteResult::failed;
        } else {
            return WriteResult::failed;
        }
    }
    return WriteResult::done;
}

bool never() { return false; }

}  // namespace

bool write_all(int fd, std::span<const std::uint8_t> bytes) {
    return write_bytes(fd, bytes, never) == WriteResult::done;
}

WriteResult write_unless_interrupted(int fd, std::span<const std::uint8_t> bytes) {
    return write_bytes(fd, bytes, interrupt_pending);
}

WriteResult write_until_interrupt(int fd, std::span<const std::uint8_t> bytes) {
    return write_bytes(fd, bytes, interrupt_arrived);
}

std::size_t read_full(int fd, std::span<std::uint8_t> into) {
    std::size_t count = 0;
    while (count < into.size()) {
        const ssize_t n = ::read(fd, into.data() + count, into.size() - count);
        if (n > 0) {
            count += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            break;
        }
    }
    return count;
}

}  // namespace murke
