// Function names as the file format keeps them: in zero-terminated slots.
#pragma once

#include <string>
#include <string_view>

namespace murke {

// The name held by the characters `raw` of a slot: it ends at its first 00.
inline std::string name_in_slot(std::string_view raw) { return std::string(raw.substr(0, raw.find('\0'))); }

}  // namespace murke
