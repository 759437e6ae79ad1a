// The CRL directory: names with bit 7 set on their last character, each
// followed by its module offset, ended by 0x80 where a name character would
// stand.
#include "crl/directory.hpp"

#include "crl/little_endian.hpp"
#include "crl/stored_names.hpp"

namespace murke {

namespace {

constexpr std::uint8_t directory_end = 0x80;

// The offset bytes of the last entry may lie past the bytes read; they count as zero.
std::uint8_t byte_or_zero(std::span<const std::uint8_t> area, std::size_t i) {
    return i < area.size() ? area[i] : 0;
}

}  // namespace

bool parse_directory(std::span<const std::uint8_t> area, std::vector<DirectoryEntry>& entries) {
    std::string name;
    for (std::size_t i = 0;;) {
        if (i >= area.size()) return false;
        const std::uint8_t b = area[i];
        if (b == directory_end) return true;
        name += name_character(b);
        if (name.size() > function_name_limit) return false;
        if (ends_name(b)) {
            entries.push_back({name_in_slot(name), little_endian_word(byte_or_zero(area, i + 1), byte_or_zero(area, i + 2))});
            name.clear();
            i += 3;
        } else {
            i += 1;
        }
    }
}

}  // namespace murke
