// The word that says what a line is: a directive of the listing or a Z80
// mnemonic, found with one lookup. Inline, with its table, since every line
// of a listing asks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "assembler/listing_syntax.hpp"
#include "assembler/packed_names.hpp"
#include "murke/instruction.hpp"

namespace murke {

enum class LineKind : std::uint8_t { empty, function, endfunc, external, equ, db, dw, instruction };

// Aligned as one word, as NamedOperand, for the copy out of the table.
struct alignas(4) LineWord {
    LineKind kind = LineKind::empty;
    std::optional<Mnemonic> mnemonic;  // of an instruction line whose mnemonic the Z80 has
};

namespace line_words {

// The directives and the mnemonics of the instruction model in one table.

struct Directive {
    std::string_view name;
    LineKind kind;
};
constexpr std::array<Directive, 6> directives = {{
    {"FUNCTION", LineKind::function},
    {"ENDFUNC", LineKind::endfunc},
    {"EXTERNAL", LineKind::external},
    {"EQU", LineKind::equ},
    {"DB", LineKind::db},
    {"DW", LineKind::dw},
}};

inline constexpr auto words = [] {
    PackedNameTable<LineWord, 8> table;
    for (const Directive& d : directives) table.add(d.name, {d.kind, std::nullopt});
    for (std::size_t i = 0; i < mnemonic_names.size(); ++i) {
        table.add(mnemonic_names[i], {LineKind::instruction, static_cast<Mnemonic>(i)});
    }
    return table;
}();

}  // namespace line_words

// What the mnemonic field of a line (in any case) makes of it, found by the
// key that parse_statement packed.
inline LineWord line_word(const SourceStatement& s) {
    if (s.mnemonic.empty()) return {};
    if (const LineWord* const word = line_words::words.lookup(s.mnemonic_key, s.mnemonic.size())) return *word;
    return {LineKind::instruction, std::nullopt};
}

}  // namespace murke
