// Output files over CreateFileW; a new one with CREATE_NEW, which also
// refuses a link.
#include <windows.h>

#include <cerrno>
#include <cstring>

#include "platform/new_file.hpp"
#include "platform/windows/wide_text.hpp"
#include "platform/windows/windows_files.hpp"

namespace murke {

NewFile write_new_file(const std::string& name, std::span<const std::uint8_t> bytes) {
    const std::wstring wide = widen(name, utf8_code_page);
    if (wide.empty()) return NewFile::failed;
    const HANDLE file = CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? NewFile::name_taken : NewFile::failed;
    }
    const bool written = write_to_handle(file, bytes);
    const bool closed = CloseHandle(file) != FALSE;
    if (written && closed) return NewFile::written;
    DeleteFileW(wide.c_str());
    return NewFile::failed;
}

bool write_existing_file(const std::string& name, std::span<const std::uint8_t> bytes) {
    const std::wstring wide = widen(name, utf8_code_page);
    if (wide.empty()) return false;
    const HANDLE file = CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool written = write_to_handle(file, bytes);
    return CloseHandle(file) != FALSE && written;
}

// The reasons as the C library words them (the generic error codes that a
// failed move is reported as). Permissions are left alone: a target that is
// read-only refuses the move in any case.
std::optional<std::string> replace_file(const std::string& temporary, const std::string& target) {
    const std::wstring from = widen(temporary, utf8_code_page);
    const std::wstring to = widen(target, utf8_code_page);
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED)) return std::nullopt;
    const int error = GetLastError() == ERROR_ACCESS_DENIED ? EACCES : EIO;
    DeleteFileW(from.c_str());
    return std::string(std::strerror(error));
}

}  // namespace murke
