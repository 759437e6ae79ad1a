// A new file over open(2) with O_EXCL, which also refuses a symbolic link.
#include "platform/new_file.hpp"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

#include "platform/fd_io.hpp"

namespace murke {

NewFile write_new_file(const std::string& name, std::span<const std::uint8_t> bytes) {
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return errno == EEXIST ? NewFile::name_taken : NewFile::failed;
    const bool written = write_all(fd, bytes);
    const bool closed = ::close(fd) == 0;
    if (written && closed) return NewFile::written;
    ::unlink(name.c_str());
    return NewFile::failed;
}

}  // namespace murke
