// InputFile and OutputFile over CreateFileW, ReadFile, WriteFile and CloseHandle.
#include "platform/windows/windows_files.hpp"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/windows/wide_text.hpp"

namespace murke {

namespace {

constexpr DWORD share_all = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

HANDLE open_by_name(const std::string& name, DWORD access, DWORD disposition, DWORD flags = FILE_ATTRIBUTE_NORMAL) {
    const std::wstring wide = widen(name, utf8_code_page);
    if (wide.empty()) return INVALID_HANDLE_VALUE;
    return CreateFileW(wide.c_str(), access, share_all, nullptr, disposition, flags, nullptr);
}

// Closes `handle` once; false when it was closed before or CloseHandle fails.
bool close_once(HANDLE& handle) {
    if (handle == INVALID_HANDLE_VALUE) return false;
    const BOOL closed = CloseHandle(handle);
    handle = INVALID_HANDLE_VALUE;
    return closed != FALSE;
}

// The file ID asks for no access right, so that it also comes from a
// standard handle opened write-only; where the file system has none, the
// older file index stands in (the same method answers for every file of one
// file system). An ID of 128 bits is folded into 64.
std::optional<FileIdentity> identity_of_handle(HANDLE handle) {
    FILE_ID_INFO id{};
    if (GetFileInformationByHandleEx(handle, FileIdInfo, &id, sizeof id)) {
        std::uint64_t low = 0;
        std::uint64_t high = 0;
        std::memcpy(&low, id.FileId.Identifier, sizeof low);
        std::memcpy(&high, id.FileId.Identifier + sizeof low, sizeof high);
        return FileIdentity{id.VolumeSerialNumber, low ^ high};
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(handle, &info)) return std::nullopt;
    const std::uint64_t index = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
    return FileIdentity{info.dwVolumeSerialNumber, index};
}

bool is_disk_file(HANDLE handle) { return GetFileType(handle) == FILE_TYPE_DISK; }

// `owned` tells whether closing it closes the handle: standard input's
// handle stays open for the process.
class WindowsInputFile final : public InputFile {
public:
    WindowsInputFile(HANDLE handle, FileIdentity identity, bool owned = true)
        : handle_(handle), identity_(identity), owned_(owned) {}
    ~WindowsInputFile() override { (void)close(); }
    WindowsInputFile(const WindowsInputFile&) = delete;
    WindowsInputFile& operator=(const WindowsInputFile&) = delete;

    std::size_t read(std::span<std::uint8_t> into) override {
        std::size_t count = 0;
        while (handle_ != INVALID_HANDLE_VALUE && count < into.size()) {
            DWORD n = 0;
            const DWORD wanted = static_cast<DWORD>(into.size() - count);
            if (!ReadFile(handle_, into.data() + count, wanted, &n, nullptr) || n == 0) break;
            count += n;
        }
        return count;
    }
    bool close() override {
        if (owned_) return close_once(handle_);
        const bool was_open = handle_ != INVALID_HANDLE_VALUE;
        handle_ = INVALID_HANDLE_VALUE;
        return was_open;
    }
    FileIdentity identity() const override { return identity_; }

private:
    HANDLE handle_;
    FileIdentity identity_;
    bool owned_;
};

class WindowsOutputFile final : public OutputFile {
public:
    explicit WindowsOutputFile(HANDLE handle) : handle_(handle) {}
    ~WindowsOutputFile() override { close_once(handle_); }
    WindowsOutputFile(const WindowsOutputFile&) = delete;
    WindowsOutputFile& operator=(const WindowsOutputFile&) = delete;

    bool write(std::span<const std::uint8_t> bytes) override {
        return handle_ != INVALID_HANDLE_VALUE && write_to_handle(handle_, bytes);
    }
    bool close() override { return close_once(handle_); }

private:
    HANDLE handle_;
};

bool move_to(HANDLE handle, LONGLONG offset, DWORD from) {
    LARGE_INTEGER to{};
    to.QuadPart = offset;
    return SetFilePointerEx(handle, to, nullptr, from) != FALSE;
}

// Removes one end mark from the end of a disk file, read through a second
// handle with read access, and leaves the file position of `handle` at its
// end. False when the file cannot be read or shortened.
bool drop_trailing_end_mark(HANDLE handle) {
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(handle, &size)) return false;
    if (size.QuadPart > 0) {
        const HANDLE reader = ReOpenFile(handle, GENERIC_READ, share_all, 0);
        if (reader == INVALID_HANDLE_VALUE) return false;
        std::uint8_t last = 0;
        DWORD n = 0;
        const bool read = move_to(reader, size.QuadPart - 1, FILE_BEGIN) && ReadFile(reader, &last, 1, &n, nullptr) && n == 1;
        CloseHandle(reader);
        if (!read) return false;
        if (last == end_mark && (!move_to(handle, size.QuadPart - 1, FILE_BEGIN) || !SetEndOfFile(handle))) return false;
    }
    return move_to(handle, 0, FILE_END);
}

}  // namespace

bool write_to_handle(HANDLE handle, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD done = 0;
        if (!WriteFile(handle, bytes.data(), chunk, &done, nullptr) || done == 0) return false;
        bytes = bytes.subspan(done);
    }
    return true;
}

std::unique_ptr<InputFile> open_windows_input(const std::string& name) {
    HANDLE handle = open_by_name(name, GENERIC_READ, OPEN_EXISTING);
    if (handle == INVALID_HANDLE_VALUE) return nullptr;
    const std::optional<FileIdentity> identity = is_disk_file(handle) ? identity_of_handle(handle) : std::nullopt;
    if (!identity) {
        close_once(handle);
        return nullptr;
    }
    return std::make_unique<WindowsInputFile>(handle, *identity);
}

// Standard input's handle is read as it is: Win32 handles carry bytes, with
// no text-mode translation. A console is refused, as no CRL file comes from
// the keyboard; a pipe has no file identity and gets the empty one.
std::unique_ptr<InputFile> open_windows_standard_input() {
    const HANDLE handle = GetStdHandle(STD_INPUT_HANDLE);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return nullptr;
    DWORD mode = 0;
    if (GetConsoleMode(handle, &mode)) return nullptr;
    SetLastError(NO_ERROR);
    const DWORD type = GetFileType(handle);
    if (type == FILE_TYPE_UNKNOWN && GetLastError() != NO_ERROR) return nullptr;
    const FileIdentity identity = type == FILE_TYPE_DISK ? identity_of_handle(handle).value_or(FileIdentity{}) : FileIdentity{};
    return std::make_unique<WindowsInputFile>(handle, identity, false);
}

std::optional<FileIdentity> windows_regular_file(HANDLE handle) {
    return is_disk_file(handle) ? identity_of_handle(handle) : std::nullopt;
}

std::string windows_resolved_name(const std::string& name) {
    HANDLE handle = open_by_name(name, 0, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
    if (handle == INVALID_HANDLE_VALUE) return name;
    std::wstring path(MAX_PATH, L'\0');
    DWORD length = GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()), FILE_NAME_NORMALIZED);
    if (length >= path.size()) {
        path.resize(length);
        length = GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()), FILE_NAME_NORMALIZED);
    }
    close_once(handle);
    std::string resolved;
    if (length == 0 || length >= path.size() || !narrow(std::wstring_view(path).substr(0, length), utf8_code_page, resolved)) {
        return name;
    }
    return resolved;
}

bool windows_file_exists(const std::string& name) {
    const std::wstring wide = widen(name, utf8_code_page);
    return !wide.empty() && GetFileAttributesW(wide.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::optional<FileIdentity> windows_identity_of(const std::string& name) {
    // No access asked: only the file's information is read. Backup semantics
    // lets a folder be opened as well.
    HANDLE handle = open_by_name(name, 0, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
    if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
    const std::optional<FileIdentity> identity = identity_of_handle(handle);
    close_once(handle);
    return identity;
}

// Appending opens the name write-only first: read access to a pipe or a
// device would make this process a reader of its own output. Only a disk
// file is then read, for its end mark.
std::unique_ptr<OutputFile> open_windows_output(const std::string& name, OutputMode mode) {
    const DWORD disposition = mode == OutputMode::create ? CREATE_ALWAYS : OPEN_ALWAYS;
    HANDLE handle = open_by_name(name, GENERIC_WRITE, disposition);
    if (handle == INVALID_HANDLE_VALUE) return nullptr;
    if (mode == OutputMode::append && is_disk_file(handle) && !drop_trailing_end_mark(handle)) {
        close_once(handle);
        return nullptr;
    }
    return std::make_unique<WindowsOutputFile>(handle);
}

}  // namespace murke
