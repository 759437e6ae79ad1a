// A new file over CreateFileW with CREATE_NEW, which also refuses a link.
#include <windows.h>

#include <algorithm>

#include "platform/new_file.hpp"
#include "platform/windows/wide_text.hpp"

namespace murke {

NewFile write_new_file(const std::string& name, std::span<const std::uint8_t> bytes) {
    const std::wstring wide = widen(name, utf8_code_page);
    if (wide.empty()) return NewFile::failed;
    const HANDLE file = CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? NewFile::name_taken : NewFile::failed;
    }
    bool written = true;
    while (written && !bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD done = 0;
        written = WriteFile(file, bytes.data(), chunk, &done, nullptr) != FALSE && done > 0;
        bytes = bytes.subspan(done);
    }
    const bool closed = CloseHandle(file) != FALSE;
    if (written && closed) return NewFile::written;
    DeleteFileW(wide.c_str());
    return NewFile::failed;
}

}  // namespace murke
