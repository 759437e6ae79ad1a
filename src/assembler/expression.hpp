// Expressions of + and - over numbers, names and $, and what they stand for:
// a number, or an address of the function that the linker relocates.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "assembler/listing_syntax.hpp"

namespace murke {

struct Value {
    std::int32_t number = 0;
    // Addresses added minus addresses subtracted: 1 for a relocated value, 0
    // for a plain number (also the difference of two addresses).
    int addresses = 0;
};

struct Symbol {
    Value value;
    bool known = false;  // an EQU whose value is not worked out yet is not
};

// Names to symbols. A label name of murke's own form has its entry at its
// number (see NumberedSymbol); every other name is found through an index
// of small slots over the symbols in the order they were added, open
// addressing with linear probing, no node per name. The names are views
// into the listing's text, which outlives the table; they are made of name
// characters only and found in either case.
// A name of up to eight characters is its key, so that a probe compares the
// slot's key alone and the symbol keeps no name; only a longer name is kept,
// to be compared with the name looked for.
// One table serves every function in turn: emptying it starts a new
// generation, and a slot or entry of an older one is free, so that it costs
// nothing however large it has grown.
struct SymbolSlot {
    std::uint64_t key = 0;  // of the name, see name_key
    std::uint32_t generation = 0;  // the table's own when the slot is in use
    std::uint32_t entry = 0;  // of the symbol in `symbols`
};
struct LongName {
    std::string_view name;
    std::uint32_t symbol = 0;  // in `symbols`
};
// The names murke gives its labels, Z and four digits, are most of a
// listing's names: each is kept at its number, found without a probe or a
// compare. The room of all ten thousand is reserved at the first such name
// and taken as far as the numbers in use reach, a block at a time: no entry
// is ever copied, and the memory of one is first touched when it is zeroed.
inline constexpr std::size_t numbered_label_count = 10000;
inline constexpr std::size_t numbered_block = 512;
struct NumberedSymbol {
    Symbol symbol;
    std::uint32_t generation = 0;  // the table's own when the entry is in use
};
struct SymbolTable {
    std::vector<NumberedSymbol> numbered;  // Z0000 to Z9999 by number, as far as used
    std::vector<std::size_t> numbered_lines;  // the lines of their definitions
    std::vector<SymbolSlot> slots;  // a power of two in size, at most half in use
    std::vector<Symbol> symbols;  // those of the generation at hand
    // The line of each symbol's definition, apart from the symbols, which
    // every lookup reads: they stay half as large.
    std::vector<std::size_t> lines;
    std::vector<LongName> long_names;  // of the generation at hand, in the order of their symbols
    unsigned size_bits = 0;
    std::uint32_t generation = 1;
};

inline constexpr std::size_t longest_keyed_name = 8;
inline constexpr std::uint64_t long_name_bit = std::uint64_t{1} << 63;

// The key of a name longer than eight characters, see name_key.
std::uint64_t long_name_key(std::string_view name);

// A name of one to eight characters read at fixed places that cover it:
// four characters from each end (which overlap) when it has four or more,
// else its first, middle and last, so that no loop runs over it. `key` is
// its key (see name_key), `classes` those that all its characters have.
struct ShortNameRead {
    std::uint64_t key = 0;
    std::uint8_t classes = 0;
};
inline ShortNameRead read_short_name(std::string_view name) {
    const std::size_t n = name.size();
    const auto* const p = reinterpret_cast<const std::uint8_t*>(name.data());
    const auto byte = [p](std::size_t i) { return std::uint64_t{p[i]}; };
    const auto word = [p](std::size_t i) {
        const std::uint8_t* q = p + i;
        return std::uint64_t{q[0]} | std::uint64_t{q[1]} << 8 | std::uint64_t{q[2]} << 16 | std::uint64_t{q[3]} << 24;
    };
    const auto classes = [p](std::size_t i) { return char_classes[p[i]]; };
    ShortNameRead read;
    if (n >= 4) {
        read.key = word(0) | word(n - 4) << 8 * (n - 4);
        read.classes = classes(0) & classes(1) & classes(2) & classes(3) & classes(n - 4) & classes(n - 3) &
                       classes(n - 2) & classes(n - 1);
    } else if (n > 0) {
        read.key = byte(0) | byte(n / 2) << 8 * (n / 2) | byte(n - 1) << 8 * (n - 1);
        read.classes = classes(0) & classes(n / 2) & classes(n - 1);
    }
    read.key &= 0x5F5F5F5F5F5F5F5Fu;
    return read;
}

// The key of a name (name characters only): up to eight characters, the
// name itself, its first character in the lowest byte, each with bit 5
// cleared, which maps no two name characters to one byte but a letter's two
// cases, and none to 0, and with bit 7 cleared, which no name character has
// (and the compiler then knows of the key). A longer name's characters are
// folded into a key with bit 63 set, which no shorter name's has. Inline: it
// is made for every label and every name operand.
inline std::uint64_t name_key(std::string_view name) {
    if (name.size() > longest_keyed_name) return long_name_key(name);
    return read_short_name(name).key;
}

// Whether the long name of `slot`, whose key is that of `name`, is `name`;
// it is found among the long names by the index of its symbol.
bool same_long_name(const SymbolTable& table, const SymbolSlot& slot, std::string_view name);

inline bool slot_in_use(const SymbolTable& table, const SymbolSlot& slot) { return slot.generation == table.generation; }

inline constexpr std::size_t no_label_number = numbered_label_count;

// The number of a name Znnnn from its key (see name_key), or no_label_number:
// the first byte Z (either case), four digits behind it, nothing beyond.
inline std::size_t label_number(std::uint64_t key) {
    // The digits, with bit 5 cleared, are 10H to 19H: the high half of each
    // byte 1, and still 1 with 6 added (which carries out of no such byte).
    constexpr std::uint64_t form_mask = 0xFFFFFFF0F0F0F0FFu, form = 0x101010105Au, highs = 0xF0F0F0F000u;
    if ((key & form_mask) != form || ((key + 0x0606060600u) & highs) != (form & highs)) return no_label_number;
    // The first digit in the lowest byte: pairs, then the pair of pairs.
    auto n = static_cast<std::uint32_t>(key >> 8) & 0x0F0F0F0Fu;
    n = (n * 10 + (n >> 8)) & 0x00FF00FFu;
    return (n * 100 + (n >> 16)) & 0xFFFFu;
}

// Entries of numbered labels up to `number` at least.
void grow_numbered_symbols(SymbolTable& table, std::size_t number);

// Where the probe for `key` begins, in a table that has slots.
inline std::size_t first_symbol_slot(const SymbolTable& table, std::uint64_t key) {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15u) >> (64 - table.size_bits));
}

// The slot of `name`, or the free slot where it belongs, in a table that has
// slots. Inline: it is the probe of every lookup and every definition.
inline std::size_t symbol_slot(const SymbolTable& table, std::string_view name, std::uint64_t key) {
    const std::size_t mask = table.slots.size() - 1;
    for (std::size_t i = first_symbol_slot(table, key);; i = (i + 1) & mask) {
        const SymbolSlot& slot = table.slots[i];
        if (!slot_in_use(table, slot)) return i;
        if (slot.key == key && ((key & long_name_bit) == 0 || same_long_name(table, slot, name))) return i;
    }
}

void clear_symbols(SymbolTable& table);
// The line where `symbol`, one of the table's, was defined.
std::size_t symbol_line(const SymbolTable& table, const Symbol& symbol);
// The symbol of `name`, whose key is `key`, or null.
inline const Symbol* find_symbol(const SymbolTable& table, std::string_view name, std::uint64_t key) {
    if (const std::size_t number = label_number(key); number != no_label_number) {
        if (number >= table.numbered.size()) return nullptr;
        const NumberedSymbol& entry = table.numbered[number];
        return entry.generation == table.generation ? &entry.symbol : nullptr;
    }
    if (table.slots.empty()) return nullptr;
    const SymbolSlot& slot = table.slots[symbol_slot(table, name, key)];
    return slot_in_use(table, slot) ? &table.symbols[slot.entry] : nullptr;
}
const Symbol* find_symbol(const SymbolTable& table, std::string_view name);
Symbol* find_symbol(SymbolTable& table, std::string_view name);
// Room for more symbols: more slots, the slots in use placed anew.
void grow_symbols(SymbolTable& table);
// The symbol of `name`, added with `symbol`, defined at `line`, when it is
// new; true when added. Adding may move every symbol. Inline, as the probe.
inline std::pair<Symbol*, bool> add_symbol(SymbolTable& table, std::string_view name, const Symbol& symbol,
                                           std::size_t line) {
    const std::uint64_t key = name_key(name);
    if (const std::size_t number = label_number(key); number != no_label_number) {
        if (number >= table.numbered.size()) grow_numbered_symbols(table, number);
        NumberedSymbol& entry = table.numbered[number];
        if (entry.generation == table.generation) return {&entry.symbol, false};
        entry = {symbol, table.generation};
        table.numbered_lines[number] = line;
        return {&entry.symbol, true};
    }
    const std::size_t count = table.symbols.size();
    if (2 * (count + 1) > table.slots.size()) grow_symbols(table);
    SymbolSlot& slot = table.slots[symbol_slot(table, name, key)];
    if (slot_in_use(table, slot)) return {&table.symbols[slot.entry], false};
    slot = {key, table.generation, static_cast<std::uint32_t>(count)};
    if ((key & long_name_bit) != 0) table.long_names.push_back({name, static_cast<std::uint32_t>(count)});
    table.symbols.push_back(symbol);
    table.lines.push_back(line);
    return {&table.symbols.back(), true};
}

struct Evaluation {
    Value value;
    std::uint64_t name_key = 0;  // of an expression that is a name of at most eight characters alone, else 0
    std::vector<std::string_view> undefined;  // names without a known value, in order, views into the text
    std::string error;                        // a malformed expression or number
};

// The value of `text` into `out`, whose room is used again; `dollar` is the
// address of the line's first byte.
void evaluate(std::string_view text, const SymbolTable& symbols, std::int32_t dollar, Evaluation& out);

}  // namespace murke
