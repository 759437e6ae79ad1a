// The directives and the mnemonics of the instruction model in one table.
#include "assembler/line_words.hpp"

#include "assembler/packed_names.hpp"

namespace murke {

namespace {

// Puts directives and mnemonics into one table at compile time and looks words up in it. An empty
// word gives the default LineWord, of kind empty; a word the table lacks still counts as an
// instruction, but without a mnemonic.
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

constexpr auto words = [] {
    PackedNameTable<LineWord, 8> table;
    for (const Directive& d : directives) table.add(d.name, {d.kind, std::nullopt});
    for (std::size_t i = 0; i < mnemonic_names.size(); ++i) {
        // The index becomes the Mnemonic, so mnemonic_names must keep the order of the
        // enumerators.
        table.add(mnemonic_names[i], {LineKind::instruction, static_cast<Mnemonic>(i)});
    }
    return table;
}();

}  // namespace

LineWord line_word(std::string_view mnemonic) {
    if (mnemonic.empty()) return {};
    if (const LineWord* const word = words.lookup(mnemonic)) return *word;
    return {LineKind::instruction, std::nullopt};
}

}  // namespace murke
