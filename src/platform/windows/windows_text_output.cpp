// Standard output and standard error on their Win32 handles, with line
// feeds written as the C library's text mode writes them.
#include <windows.h>

#include <algorithm>

#include "platform/text_output.hpp"
#include "platform/windows/windows_files.hpp"

namespace murke {

namespace {

class HandleText final : public TextOutput {
public:
    explicit HandleText(HANDLE handle) : handle_(handle) {}

private:
    bool write_out(std::string_view text) override {
        std::string bytes;
        bytes.reserve(text.size() + static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')));
        for (const char c : text) {
            if (c == '\n') bytes += '\r';
            bytes += c;
        }
        // A process started without the handle has none to write to.
        const std::span out(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE && write_to_handle(handle_, out);
    }

    HANDLE handle_;
};

}  // namespace

std::unique_ptr<TextOutput> standard_output_text() {
    return std::make_unique<HandleText>(GetStdHandle(STD_OUTPUT_HANDLE));
}

std::unique_ptr<TextOutput> standard_error_text() {
    return std::make_unique<HandleText>(GetStdHandle(STD_ERROR_HANDLE));
}

}  // namespace murke
