// Input and output files on Win32 file handles.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/platform.hpp"

namespace murke {

// Read-only, binary, by its UTF-8 name as it stands. nullptr when it cannot
// be opened or is no disk file (a pipe, a device such as CON or NUL, a folder).
std::unique_ptr<InputFile> open_windows_input(const std::string& name);

// Whether `name` leads to a file or folder.
bool windows_file_exists(const std::string& name);

// The volume serial number and file index of the file `name` leads to, which
// tell links and case variants of a name from other files; nothing when none.
std::optional<FileIdentity> windows_identity_of(const std::string& name);

// Raw bytes to `name`, written at the end of the file. nullptr when it cannot
// be opened, or its end mark cannot be removed.
std::unique_ptr<OutputFile> open_windows_output(const std::string& name, OutputMode mode);

}  // namespace murke
