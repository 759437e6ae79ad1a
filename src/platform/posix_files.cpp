// InputFile and OutputFile over open(2), read(2), write(2) and close(2).
#include "platform/posix_files.hpp"

#include <cstdint>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/case_insensitive_open.hpp"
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

class PosixInputFile final : public InputFile {
public:
    explicit PosixInputFile(int fd) : fd_(fd) {}
    ~PosixInputFile() override { close_once(fd_); }
    PosixInputFile(const PosixInputFile&) = delete;
    PosixInputFile& operator=(const PosixInputFile&) = delete;

    bool seek(std::uint32_t offset) override {
        return fd_ >= 0 && ::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) != -1;
    }
    std::size_t read(std::span<std::uint8_t> into) override {
        return fd_ >= 0 ? read_full(fd_, into) : 0;
    }
    bool close() override { return close_once(fd_); }

private:
    int fd_;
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

// Removes one end mark from the end of a regular file; other files (devices,
// pipes) are left alone. False when the file cannot be read or shortened.
bool drop_trailing_end_mark(int fd) {
    struct stat info{};
    if (::fstat(fd, &info) != 0) {
        return false;
    }
    if (!S_ISREG(info.st_mode) || info.st_size == 0) {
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
    int fd = open_ignoring_case(name);
    if (fd < 0) {
        return nullptr;
    }
    struct stat info{};
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        close_once(fd);
        return nullptr;
    }
    return std::make_unique<PosixInputFile>(fd);
}

std::unique_ptr<OutputFile> open_posix_output(const std::string& name, OutputMode mode) {
    const int flags = mode == OutputMode::create ? O_WRONLY | O_CREAT | O_TRUNC
                                                 : O_RDWR | O_CREAT | O_APPEND;
    int fd = ::open(name.c_str(), flags | O_CLOEXEC, 0666);
    if (fd < 0) {
        return nullptr;
    }
    if (mode == OutputMode::append && !drop_trailing_end_mark(fd)) {
        close_once(fd);
        return nullptr;
    }
    return std::make_unique<PosixOutputFile>(fd);
}

}  // namespace murke
