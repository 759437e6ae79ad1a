// Input and output files on Win32 file handles.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include <windows.h>

#include "platform/platform.hpp"

namespace murke {

// Read-only, binary, by its UTF-8 name as it stands. nullptr when it cannot
// be opened or is no disk file (a pipe, a device such as CON or NUL, a folder).
std::unique_ptr<InputFile> open_windows_input(const std::string& name);

// Standard input as the CRL file: a pipe, a redirected file or a device;
// nullptr for a console or a closed or missing handle. Closing it leaves
// the process's handle open.
std::unique_ptr<InputFile> open_windows_standard_input();

// The identity of the disk file that `handle` writes into; nothing for a
// console, a pipe, a device or a closed handle.
std::optional<FileIdentity> windows_regular_file(HANDLE handle);

// The path that `name` leads to once links (symbolic links, junctions) are
// followed (GetFinalPathNameByHandleW, with its "\\?\" prefix); `name`
// itself when it leads to nothing.
std::string windows_resolved_name(const std::string& name);

// Whether `name` leads to a file or folder.
bool windows_file_exists(const std::string& name);

// The volume serial number and file index of the file `name` leads to, which
// tell links and case variants of a name from other files; nothing when none.
std::optional<FileIdentity> windows_identity_of(const std::string& name);

// Writes all of `bytes` to `handle`; false as soon as a write fails.
bool write_to_handle(HANDLE handle, std::span<const std::uint8_t> bytes);

// Raw bytes to `name`: `create` empties it; `append` writes after its end,
// a disk file first losing one trailing end mark. nullptr when it cannot be
// opened, or its end mark cannot be removed.
std::unique_ptr<OutputFile> open_windows_output(const std::string& name, OutputMode mode);

}  // namespace murke
