// MultiByteToWideChar and WideCharToMultiByte, and where a buffer may be cut.
#include "platform/windows/wide_text.hpp"

#include <windows.h>

namespace murke {

namespace {

bool shift_jis_lead(unsigned char byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }

}  // namespace

std::wstring widen(std::string_view bytes, unsigned code_page) {
    if (bytes.empty()) return {};
    const int size = static_cast<int>(bytes.size());
    const int needed = MultiByteToWideChar(code_page, 0, bytes.data(), size, nullptr, 0);
    std::wstring text(static_cast<std::size_t>(needed > 0 ? needed : 0), L'\0');
    if (needed > 0) MultiByteToWideChar(code_page, 0, bytes.data(), size, text.data(), needed);
    return text;
}

bool narrow(std::wstring_view text, unsigned code_page, std::string& into) {
    into.clear();
    if (text.empty()) return true;
    const int size = static_cast<int>(text.size());
    // UTF-8 has no default character, and the flag that reports its use is refused for it.
    BOOL defaulted = FALSE;
    BOOL* report = code_page == utf8_code_page ? nullptr : &defaulted;
    const int needed = WideCharToMultiByte(code_page, 0, text.data(), size, nullptr, 0, nullptr, report);
    if (needed <= 0) return false;
    into.resize(static_cast<std::size_t>(needed));
    WideCharToMultiByte(code_page, 0, text.data(), size, into.data(), needed, nullptr, report);
    return defaulted == FALSE;
}

std::size_t whole_characters(std::string_view bytes, unsigned code_page) {
    if (code_page == shift_jis_code_page) {
        std::size_t at = 0;
        while (at < bytes.size()) {
            const std::size_t length = shift_jis_lead(static_cast<unsigned char>(bytes[at])) ? 2 : 1;
            if (at + length > bytes.size()) break;
            at += length;
        }
        return at;
    }
    // UTF-8: drop a sequence at the end whose lead byte promises more bytes than follow.
    for (std::size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
        const auto byte = static_cast<unsigned char>(bytes[bytes.size() - back]);
        if ((byte & 0xC0) == 0x80) continue;
        const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back ? bytes.size() - back : bytes.size();
    }
    return bytes.size();
}

}  // namespace murke
