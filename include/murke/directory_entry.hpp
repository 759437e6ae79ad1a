// One entry of a CRL file's function directory.
#pragma once

#include <cstdint>
#include <string>

namespace murke {

struct DirectoryEntry {
    std::string name;
    std::uint16_t module_offset = 0;
};

}  // namespace murke
