// InputFile and OutputFile over CreateFileW, ReadFile, WriteFile and CloseHandle.
#include "platform/windows/windows_files.hpp"

#include <windows.h>

#include <cstdint>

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

std::optional<FileIdentity> identity_of_handle(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(handle, &info)) return std::nullopt;
    const std::uint64_t index = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
    return FileIdentity{info.dwVolumeSerialNumber, index};
}

bool is_disk_file(HANDLE handle) { return GetFileType(handle) == FILE_TYPE_DISK; }

class WindowsInputFile final : public InputFile {
public:
    WindowsInputFile(HANDLE handle, FileIdentity identity) : handle_(handle), identity_(identity) {}
    ~WindowsInputFile() override { close_once(handle_); }
    WindowsInputFile(const WindowsInputFile&) = delete;
    WindowsInputFile& operator=(const WindowsInputFile&) = delete;

    bool seek(std::uint32_t offset) override {
        LARGE_INTEGER to{};
        to.QuadPart = offset;
        return handle_ != INVALID_HANDLE_VALUE && SetFilePointerEx(handle_, to, nullptr, FILE_BEGIN);
    }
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
    bool close() override { return close_once(handle_); }
    FileIdentity identity() const override { return identity_; }

private:
    HANDLE handle_;
    FileIdentity identity_;
};

class WindowsOutputFile final : public OutputFile {
public:
    WindowsOutputFile(HANDLE handle, bool regular) : handle_(handle), regular_(regular) {}
    ~WindowsOutputFile() override { close_once(handle_); }
    WindowsOutputFile(const WindowsOutputFile&) = delete;
    WindowsOutputFile& operator=(const WindowsOutputFile&) = delete;

    bool write(std::span<const std::uint8_t> bytes) override {
        while (handle_ != INVALID_HANDLE_VALUE && !bytes.empty()) {
            DWORD n = 0;
            if (!WriteFile(handle_, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr) || n == 0) {
                return false;
            }
            bytes = bytes.subspan(n);
        }
        return handle_ != INVALID_HANDLE_VALUE;
    }
    bool close() override { return close_once(handle_); }
    bool is_regular() const override { return regular_; }

private:
    HANDLE handle_;
    bool regular_;
};

bool move_to(HANDLE handle, LONGLONG offset, DWORD from) {
    LARGE_INTEGER to{};
    to.QuadPart = offset;
    return SetFilePointerEx(handle, to, nullptr, from) != FALSE;
}

// Removes one end mark from the end of a disk file and leaves the file
// position at its end; other files are left alone. False when the file
// cannot be read or shortened.
bool drop_trailing_end_mark(HANDLE handle) {
    if (!is_disk_file(handle)) return true;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(handle, &size)) return false;
    if (size.QuadPart == 0) return true;
    std::uint8_t last = 0;
    DWORD n = 0;
    if (!move_to(handle, size.QuadPart - 1, FILE_BEGIN) || !ReadFile(handle, &last, 1, &n, nullptr) || n != 1) {
        return false;
    }
    if (last == end_mark) return move_to(handle, size.QuadPart - 1, FILE_BEGIN) && SetEndOfFile(handle);
    return move_to(handle, 0, FILE_END);
}

}  // namespace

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

std::unique_ptr<OutputFile> open_windows_output(const std::string& name, OutputMode mode) {
    HANDLE handle = INVALID_HANDLE_VALUE;
    switch (mode) {
        case OutputMode::create:
            handle = open_by_name(name, GENERIC_WRITE, CREATE_ALWAYS);
            break;
        case OutputMode::append:
            handle = open_by_name(name, GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS);
            if (handle != INVALID_HANDLE_VALUE && !drop_trailing_end_mark(handle)) close_once(handle);
            break;
        case OutputMode::resume:
            handle = open_by_name(name, FILE_APPEND_DATA | SYNCHRONIZE, OPEN_ALWAYS);
            break;
    }
    if (handle == INVALID_HANDLE_VALUE) return nullptr;
    return std::make_unique<WindowsOutputFile>(handle, is_disk_file(handle));
}

}  // namespace murke
