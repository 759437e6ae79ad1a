// Standard output and standard error on their POSIX descriptors.
#include "platform/text_output.hpp"

#include <cstdint>
#include <span>

#include <unistd.h>

#include "platform/fd_io.hpp"

namespace murke {

namespace {

// Only flush() in the base reaches write_out, and only with text held; destruction writes nothing,
// so text not flushed by then is lost.
class DescriptorText final : public TextOutput {
public:
    explicit DescriptorText(int fd) : fd_(fd) {}

private:
    bool write_out(std::string_view text) override {
        return write_all(fd_, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    }

    // Borrowed: no destructor closes it, so the descriptor outlives this object.
    int fd_;
};

}  // namespace

// Each call makes a separate buffer and failure flag, so text from two such objects goes out in
// flush order.
std::unique_ptr<TextOutput> standard_output_text() { return std::make_unique<DescriptorText>(STDOUT_FILENO); }
std::unique_ptr<TextOutput> standard_error_text() { return std::make_unique<DescriptorText>(STDERR_FILENO); }

}  // namespace murke
