// Read and write loops over read(2) and write(2).
#include "platform/fd_io.hpp"

#include "platform/interrupt_signal.hpp"
#include "platform/scoped_signal.hpp"

#include <cerrno>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace murke {

namespace {

// When a write loop gives up, and whether its waits for room are cut to a
// second once an interrupt has come.
struct WritePolicy {
    bool (*stop)();
    bool brief_after_interrupt;
};

constexpr timespec wait_after_interrupt{1, 0};

// Waits until `fd` takes bytes again (or has failed). SIGINT is held from the
// check of `stop` until ppoll lets it in, so that one arriving in between
// ends the wait instead of being missed.
WriteResult wait_for_room(int fd, const WritePolicy& policy) {
    const HeldSignal held(SIGINT);
    if (policy.stop()) return WriteResult::interrupted;
    const bool bounded = policy.brief_after_interrupt && interrupt_arrived();
    pollfd ready{fd, POLLOUT, 0};
    const int n = ::ppoll(&ready, 1, bounded ? &wait_after_interrupt : nullptr, held.letting_in());
    if (n == 0) return WriteResult::interrupted;
    if (n < 0 && errno != EINTR) return WriteResult::failed;
    return WriteResult::done;
}

WriteResult write_bytes(int fd, std::span<const std::uint8_t> bytes, const WritePolicy& policy) {
    while (!bytes.empty()) {
        if (policy.stop()) return WriteResult::interrupted;
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n > 0) {
            bytes = bytes.subspan(static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // Our own descriptor that does not wait, or one left non-blocking
            // by another process: wait for room rather than drop the text.
            const WriteResult waited = wait_for_room(fd, policy);
            if (waited != WriteResult::done) return waited;
        } else {
            return WriteResult::failed;
        }
    }
    return WriteResult::done;
}

bool never() { return false; }

}  // namespace

bool write_all(int fd, std::span<const std::uint8_t> bytes) {
    return write_bytes(fd, bytes, {never, false}) == WriteResult::done;
}

WriteResult write_unless_interrupted(int fd, std::span<const std::uint8_t> bytes) {
    return write_bytes(fd, bytes, {interrupt_pending, true});
}

WriteResult write_until_interrupt(int fd, std::span<const std::uint8_t> bytes) {
    return write_bytes(fd, bytes, {interrupt_arrived, false});
}

int open_own_writer(int fd) {
    struct stat before {};
    if (fd < 0 || ::fstat(fd, &before) != 0 || !(S_ISFIFO(before.st_mode) || ::isatty(fd) == 1)) return -1;
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    const int own = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat after {};
    if (own >= 0 && ::fstat(own, &after) == 0 && after.st_dev == before.st_dev && after.st_ino == before.st_ino) {
        return own;
    }
    if (own >= 0) ::close(own);
    return -1;
}

ReadResult read_until_full(int fd, std::span<std::uint8_t> into) {
    ReadResult result;
    while (result.count < into.size()) {
        const ssize_t n = ::read(fd, into.data() + result.count, into.size() - result.count);
        if (n > 0) {
            result.count += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            result.failed = n < 0;
            break;
        }
    }
    return result;
}

}  // namespace murke
