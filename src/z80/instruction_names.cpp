// Mnemonics by name, as an assembler reads them.
#include <algorithm>
#include <cctype>

#include "murke/instruction.hpp"

namespace murke {

namespace {

bool same_letters(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
    });
}

}  // namespace

std::optional<Mnemonic> find_mnemonic(std::string_view name) {
    for (std::size_t i = 0; i < mnemonic_names.size(); ++i) {
        if (same_letters(mnemonic_names[i], name)) return static_cast<Mnemonic>(i);
    }
    return std::nullopt;
}

}  // namespace murke
