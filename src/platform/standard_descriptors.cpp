#include "platform/standard_descriptors.hpp"

#include <fcntl.h>
#include <unistd.h>

namespace murke {

bool open_missing_standard_descriptors() {
    bool output_closed = false;
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1) continue;
        if (fd == STDOUT_FILENO) output_closed = true;
        // open(2) takes the lowest free descriptor, which is `fd`.
        const int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != fd) ::close(opened);
    }
    return output_closed;
}

}  // namespace murke
