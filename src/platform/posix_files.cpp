// InputFile and OutputFile over open(2), read(2), write(2) and close(2).
#include "platform/posix_files.hpp"

#include <climits>
#include <cstdint>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/fd_io.hpp"

namespace murke {

namespace {

// Closes `fd` once; false when it was closed before or close(2) fails.
bool close_once(int& fd) {
    if (fd < 0) {
        return false;
    }
    const int result = ::close(fd);
    fd = -1;
    return result == 0;
}

FileIdentity identity_from(const struct stat& info) {
    return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

// `owned` is false for standard input, whose descriptor stays open when
// the file is closed: the process keeps it, and no later open may take its number.
class PosixInputFile final : public InputFile {
public:
    PosixInputFile(int fd, FileIdentity identity, bool owned) : fd_(fd), identity_(identity), owned_(owned) {}
    ~PosixInputFile() override { (void)close(); }
    PosixInputFile(const PosixInputFile&) = delete;
    PosixInputFile& operator=(const PosixInputFile&) = delete;

    std::size_t read(std::span<std::uint8_t> into) override {
        // An error ends the input as its end does: the loader refuses what it lacks.
        return fd_ >= 0 ? read_until_full(fd_, into).count : 0;
    }
    bool close() override {
        if (owned_) return close_once(fd_);
        const bool was_open = fd_ >= 0;
        fd_ = -1;
        return was_open;
    }
    FileIdentity identity() const override { return identity_; }

private:
    int fd_;
    FileIdentity identity_;
    bool owned_;
};

class PosixOutputFile final : public OutputFile {
public:
    explicit PosixOutputFile(int fd) : fd_(fd) {}
    ~PosixOutputFile() override { close_once(fd_); }
    PosixOutputFile(const PosixOutputFile&) = delete;
    PosixOutputFile& operator=(const PosixOutputFile&) = delete;

    bool write(std::span<const std::uint8_t> bytes) override {
        return fd_ >= 0 && write_all(fd_, bytes);
    }
    bool close() override { return close_once(fd_); }

private:
    int fd_;
};

// Removes one end mark from the end of the regular file open on `fd` for
// reading and appending. False when it cannot be read or shortened.
bool drop_trailing_end_mark(int fd, const struct stat& info) {
    if (info.st_size == 0) {
        return true;
    }
    std::uint8_t last = 0;
    if (::pread(fd, &last, 1, info.st_size - 1) != 1) {
        return false;
    }
    return last != end_mark || ::ftruncate(fd, info.st_size - 1) == 0;
}

}  // namespace

std::unique_ptr<InputFile> open_posix_input(const std::string& name) {
    int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return nullptr;
    }
    struct stat info{};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || ::fcntl(fd, F_SETFL, 0) != 0) {
        close_once(fd);
        return nullptr;
    }
    return std::make_unique<PosixInputFile>(fd, identity_from(info), true);
}

std::unique_ptr<InputFile> posix_standard_input(int fd) {
    struct stat info{};
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode) || ::isatty(fd)) {
        return nullptr;
    }
    return std::make_unique<PosixInputFile>(fd, identity_from(info), false);
}

std::optional<FileIdentity> posix_identity_of(const std::string& name) {
    struct stat info{};
    if (::stat(name.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return identity_from(info);
}

std::optional<FileIdentity> regular_file_on(int fd) {
    struct stat info{};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return identity_from(info);
}

std::string posix_resolved_name(const std::string& name) {
    constexpr int most_links = 40;  // as the kernel's own limit
    std::string path = name;
    for (int i = 0; i < most_links; ++i) {
        std::string target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n < 0 || static_cast<std::size_t>(n) >= target.size()) break;
        target.resize(static_cast<std::size_t>(n));
        const std::size_t slash = path.rfind('/');
        path = target.starts_with('/') || slash == std::string::npos ? target : path.substr(0, slash + 1) + target;
    }
    return path;
}

std::unique_ptr<OutputFile> open_posix_output(const std::string& name, OutputMode mode) {
    if (mode == OutputMode::create) {
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_CLOEXEC, 0666);
        return fd < 0 ? nullptr : std::make_unique<PosixOutputFile>(fd);
    }
    // Appending reads the last byte of a regular file. Anything else that the
    // name already stands for (a FIFO, a device) is opened write-only: read
    // access would make this process a reader of its own output.
    struct stat named{};
    if (::stat(name.c_str(), &named) == 0 && !S_ISREG(named.st_mode)) {
        const int fd = ::open(name.c_str(), O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC);
        return fd < 0 ? nullptr : std::make_unique<PosixOutputFile>(fd);
    }
    // O_NONBLOCK: a FIFO put in place of the name meanwhile must not make the
    // open wait; it is refused below.
    int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
        return nullptr;
    }
    struct stat info{};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || ::fcntl(fd, F_SETFL, O_APPEND) != 0 ||
        !drop_trailing_end_mark(fd, info)) {
        close_once(fd);
        return nullptr;
    }
    return std::make_unique<PosixOutputFile>(fd);
}

}  // namespace murke
