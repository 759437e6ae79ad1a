// Mnemonics by name, as an assembler reads them: the name upper-cased and
// packed into a number, then a binary search of the names packed the same way.
#include <algorithm>
#include <cstdint>

#include "murke/instruction.hpp"

namespace murke {

namespace {

constexpr std::size_t longest_mnemonic = 4;

// Up to four characters, upper-cased, the first in the highest byte: packed
// names sort as the names do.
constexpr std::uint32_t packed(std::string_view name) {
    std::uint32_t key = 0;
    for (std::size_t i = 0; i < longest_mnemonic; ++i) {
        const char c = i < name.size() ? name[i] : '\0';
        const char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        key = key << 8 | static_cast<std::uint8_t>(upper);
    }
    return key;
}

constexpr std::array<std::uint32_t, mnemonic_count> packed_names = [] {
    std::array<std::uint32_t, mnemonic_count> keys{};
    for (std::size_t i = 0; i < mnemonic_count; ++i) keys[i] = packed(mnemonic_names[i]);
    return keys;
}();
static_assert(std::is_sorted(packed_names.begin(), packed_names.end()), "the names in order, for the search");

}  // namespace

std::optional<Mnemonic> find_mnemonic(std::string_view name) {
    if (name.empty() || name.size() > longest_mnemonic) return std::nullopt;
    const std::uint32_t key = packed(name);
    const auto found = std::lower_bound(packed_names.begin(), packed_names.end(), key);
    if (found == packed_names.end() || *found != key) return std::nullopt;
    return static_cast<Mnemonic>(found - packed_names.begin());
}

}  // namespace murke
