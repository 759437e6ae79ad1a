// The word that says what a line is: a directive of the listing or a Z80
// mnemonic, found with one lookup.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "murke/instruction.hpp"

namespace murke {

enum class LineKind : std::uint8_t { empty, function, endfunc, external, equ, db, dw, instruction };

struct LineWord {
    LineKind kind = LineKind::empty;
    std::optional<Mnemonic> mnemonic;  // of an instruction line whose mnemonic the Z80 has
};

// What the mnemonic field of a line (in any case) makes of it.
LineWord line_word(std::string_view mnemonic);

}  // namespace murke
