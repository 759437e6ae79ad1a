/*
 * Serves reads from a byte span at a position that seeking sets and reading advances.
 */
#include "crl/record_source.hpp"

#include <algorithm>

namespace murke {

bool ByteRecords::seek(std::uint32_t offset) {
    position_ = offset;
    return true;
}

std::size_t ByteRecords::read(std::span<std::uint8_t> record) {
    // Seeking past the end is accepted, so an unguarded subtraction would wrap around.
    const std::size_t left = position_ < bytes_.size() ? bytes_.size() - position_ : 0;
    const std::size_t count = std::min(left, record.size());
    if (count == 0) return 0;
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(position_), count, record.begin());
    position_ += count;
    return count;
}

}  // namespace murke
