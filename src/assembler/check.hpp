// Comparing what was assembled with an original CRL file, module by module:
// name, needed functions, code bytes and the relocated words as sorted lists.
// Files are never compared byte for byte: real ones have gaps between
// modules, old bytes in their padding and lists stored unsorted.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "assembler/assembler.hpp"

namespace murke {

struct CheckReport {
    std::vector<std::string> lines;  // one per function
    bool all_same = false;
};

CheckReport check_against(std::span<const AssembledFunction> functions, std::span<const std::uint8_t> original);

}  // namespace murke
