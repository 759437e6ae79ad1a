// Input and output files on POSIX descriptors.
#pragma once

#include <memory>
#include <string>

#include "platform/platform.hpp"

namespace murke {

// Read-only, untranslated; the name's letters may differ in case from the
// stored name. nullptr when it cannot be opened or names a directory.
std::unique_ptr<InputFile> open_posix_input(const std::string& name);

// Raw bytes to `name` (used as given), every write at the end of the file.
// nullptr when it cannot be opened, or its end mark cannot be removed.
std::unique_ptr<OutputFile> open_posix_output(const std::string& name, OutputMode mode);

}  // namespace murke
