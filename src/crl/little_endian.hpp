// Words stored low byte first, as in CRL files and in Z80 code.
#pragma once

#include <cstdint>

namespace murke {

constexpr std::uint16_t little_endian_word(std::uint8_t low, std::uint8_t high) {
    return static_cast<std::uint16_t>(low | high << 8);
}

}  // namespace murke
