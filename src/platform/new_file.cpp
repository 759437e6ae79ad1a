// Output files over open(2); a new one with O_EXCL, which also refuses a
// symbolic link.
#include "platform/new_file.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/fd_io.hpp"

namespace murke {

NewFile write_new_file(const std::string& name, std::span<const std::uint8_t> bytes) {
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return errno == EEXIST ? NewFile::name_taken : NewFile::failed;
    const bool written = write_all(fd, bytes);
    // Closed even after a failed write, and its result counts because a file system may report a
    // write error only here.
    const bool closed = ::close(fd) == 0;
    if (written && closed) return NewFile::written;
    ::unlink(name.c_str());
    return NewFile::failed;
}

bool write_existing_file(const std::string& name, std::span<const std::uint8_t> bytes) {
    const int fd = ::open(name.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool written = write_all(fd, bytes);
    // The close stands first in the condition so that a failed write cannot skip it and leak the
    // descriptor.
    return ::close(fd) == 0 && written;
}

std::optional<std::string> replace_file(const std::string& temporary, const std::string& target) {
    struct stat info {};
    // Done before the rename, so the new file does not appear under `target` with the temporary's
    // mode; the mask drops the file type bits.
    if (::stat(target.c_str(), &info) == 0) ::chmod(temporary.c_str(), info.st_mode & 07777);
    if (std::rename(temporary.c_str(), target.c_str()) == 0) return std::nullopt;
    // Saved first, since unlink may overwrite errno.
    const int error = errno;
    ::unlink(temporary.c_str());
    return std::string(std::strerror(error));
}

}  // namespace murke
