// The function directory at the start of a CRL file: each entry a name and
// the offset of its module.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "murke/directory_entry.hpp"

namespace murke {

// The directory lies within the first 768 bytes of the file; room for every
// entry that area can describe.
inline constexpr std::size_t directory_area_size = 768;
inline constexpr std::size_t directory_capacity = directory_area_size / 3;


// Parses the directory from `area`, the bytes read from the start of the
// file, appending to `entries`. False when it is broken: a name longer than
// a slot holds, or no terminator inside `area`.
[[nodiscard]] bool parse_directory(std::span<const std::uint8_t> area, std::vector<DirectoryEntry>& entries);

}  // namespace murke
