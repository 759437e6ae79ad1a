// Byte sources on Win32 handles, which carry bytes with no text-mode translation.
#include <windows.h>

#include <algorithm>

#include "platform/byte_source.hpp"
#include "platform/windows/wide_text.hpp"

namespace murke {

namespace {

// `owned` tells whether the handle is closed with the source: standard
// input stays open for the process. No handle reads as an empty input.
class HandleSource final : public ByteSource {
public:
    HandleSource(HANDLE handle, bool owned) : handle_(handle), owned_(owned) {}
    ~HandleSource() override {
        if (owned_) CloseHandle(handle_);
    }
    HandleSource(const HandleSource&) = delete;
    HandleSource& operator=(const HandleSource&) = delete;

    ReadResult read(std::span<std::uint8_t> into) override {
        ReadResult result;
        while (handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE && result.count < into.size()) {
            const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(into.size() - result.count, 1u << 30));
            DWORD n = 0;
            if (!ReadFile(handle_, into.data() + result.count, wanted, &n, nullptr)) {
                // A pipe whose writer has closed it ends this way.
                result.failed = GetLastError() != ERROR_BROKEN_PIPE;
                break;
            }
            if (n == 0) break;
            result.count += n;
        }
        return result;
    }

private:
    HANDLE handle_;
    bool owned_;
};

}  // namespace

std::unique_ptr<ByteSource> open_byte_source(const std::string& name) {
    const std::wstring wide = widen(name, utf8_code_page);
    if (wide.empty()) return nullptr;
    const HANDLE handle = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return nullptr;
    return std::make_unique<HandleSource>(handle, true);
}

std::unique_ptr<ByteSource> standard_input_source() {
    return std::make_unique<HandleSource>(GetStdHandle(STD_INPUT_HANDLE), false);
}

}  // namespace murke
