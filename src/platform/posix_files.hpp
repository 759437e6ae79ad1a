// Input and output files on POSIX descriptors.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/platform.hpp"

namespace murke {

// Read-only, untranslated, by its name as it stands. nullptr when it cannot
// be opened or is no regular file (a FIFO, a device, a socket or a
// directory), which is refused before any byte is read and without waiting
// for a FIFO's writer.
std::unique_ptr<InputFile> open_posix_input(const std::string& name);

// Standard input on `fd`, read as it comes; nullptr when it is a terminal
// (nobody types a CRL file), a directory or closed. Closing it leaves `fd` open.
std::unique_ptr<InputFile> posix_standard_input(int fd);

// The device and inode of the file `name` leads to; nothing when none.
std::optional<FileIdentity> posix_identity_of(const std::string& name);

// Raw bytes to `name` (used as given), every write at the end of the file.
// nullptr when it cannot be opened, or its end mark cannot be removed.
// Appending opens a regular file for reading too, anything else write-only.
std::unique_ptr<OutputFile> open_posix_output(const std::string& name, OutputMode mode);

}  // namespace murke
