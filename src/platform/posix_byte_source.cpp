// Byte sources on POSIX descriptors.
#include "platform/byte_source.hpp"

#include <fcntl.h>
#include <unistd.h>

#include "platform/fd_io.hpp"

namespace murke {

namespace {

// `owned` tells whether the descriptor is closed with the source: standard
// input stays open for the process.
class DescriptorSource final : public ByteSource {
public:
    DescriptorSource(int fd, bool owned) : fd_(fd), owned_(owned) {}
    ~DescriptorSource() override {
        if (owned_) ::close(fd_);
    }
    DescriptorSource(const DescriptorSource&) = delete;
    DescriptorSource& operator=(const DescriptorSource&) = delete;

    ReadResult read(std::span<std::uint8_t> into) override { return read_until_full(fd_, into); }

private:
    int fd_;
    bool owned_;
};

}  // namespace

std::unique_ptr<ByteSource> open_byte_source(const std::string& name) {
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    return std::make_unique<DescriptorSource>(fd, true);
}

std::unique_ptr<ByteSource> standard_input_source() { return std::make_unique<DescriptorSource>(STDIN_FILENO, false); }

}  // namespace murke
