// Writing a whole output file: one that this run makes itself, to be renamed
// into place, or a device or pipe that is there already.
#pragma once

#include <cstdint>
#include <optional>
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

// Writes `bytes` to the file `name` (UTF-8), which must exist: nothing is
// created under the name. False when it cannot be opened or written.
bool write_existing_file(const std::string& name, std::span<const std::uint8_t> bytes);

// Renames `temporary` over `target`, which first gives it its permissions
// when it exists. When that fails, `temporary` is removed and the answer
// says why; nothing when it is done.
std::optional<std::string> replace_file(const std::string& temporary, const std::string& target);

}  // namespace murke
