// File names on Windows: file handles opened for their information alone.
#include <windows.h>

#include "platform/file_names.hpp"
#include "platform/windows/wide_text.hpp"
#include "platform/windows/windows_files.hpp"

namespace murke {

std::optional<FileIdentity> file_identity(const std::string& name) { return windows_identity_of(name); }

FileKind file_kind(const std::string& name) {
    const std::wstring wide = widen(name, utf8_code_page);
    if (wide.empty()) return FileKind::missing;
    // No access asked, and backup semantics, so that a folder opens as well.
    const HANDLE handle = CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return GetFileAttributesW(wide.c_str()) == INVALID_FILE_ATTRIBUTES ? FileKind::missing : FileKind::other;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    FileKind kind = FileKind::other;
    if (GetFileType(handle) == FILE_TYPE_DISK && GetFileInformationByHandle(handle, &info)) {
        kind = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? FileKind::directory : FileKind::regular;
    }
    CloseHandle(handle);
    return kind;
}

// Only a link is resolved: the final path of any other name would be the
// same file under another spelling ("\\?\C:\...").
std::string link_end(const std::string& name) {
    const std::wstring wide = widen(name, utf8_code_page);
    const DWORD attributes = wide.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return name;
    return windows_resolved_name(name);
}

}  // namespace murke
