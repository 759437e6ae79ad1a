// A file that this run makes itself, for its output to be renamed into place.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace murke {

enum class NewFile { written, name_taken, failed };

// Creates the file `name` (UTF-8) and writes `bytes` to it, only when
// nothing of that name exists, not even a symbolic link: a link or a file
// that someone else placed under the name between a check and the open
// would otherwise be written through. `name_taken` when the name exists;
// `failed` when it cannot be created or written; a file it created is then
// removed again.
NewFile write_new_file(const std::string& name, std::span<const std::uint8_t> bytes);

}  // namespace murke
