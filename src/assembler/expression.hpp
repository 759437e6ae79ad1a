// Expressions of + and - over numbers, names and $, and what they stand for:
// a number, or an address of the function that the linker relocates.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
    std::size_t line = 0;
};

// Names to symbols: the symbols in the order they were added, and an index
// of small slots over them, open addressing with linear probing, no node per
// name. The names are views into the listing's text, which outlives the
// table; they are made of name characters only and found in either case.
// One table serves every function in turn: emptying it starts a new
// generation, and a slot of an older one is free, so that it costs nothing
// however large it has grown.
struct SymbolSlot {
    std::uint64_t key = 0;  // the name's characters upper-cased, packed
    std::uint32_t generation = 0;  // the table's own when the slot is in use
    std::uint32_t entry = 0;  // of the symbol in `entries`
};
struct SymbolEntry {
    std::string_view name;
    Symbol symbol;
};
struct SymbolTable {
    std::vector<SymbolSlot> slots;  // a power of two in size, at most half in use
    std::vector<SymbolEntry> entries;  // those of the generation at hand
    unsigned size_bits = 0;
    std::uint32_t generation = 1;
};

void clear_symbols(SymbolTable& table);
const Symbol* find_symbol(const SymbolTable& table, std::string_view name);
// The same with the name's key, from an Evaluation.
const Symbol* find_symbol(const SymbolTable& table, std::string_view name, std::uint64_t key);
Symbol* find_symbol(SymbolTable& table, std::string_view name);
// The symbol of `name`, added with `symbol` when it is new; true when added.
// Adding may move every symbol.
std::pair<Symbol*, bool> add_symbol(SymbolTable& table, std::string_view name, const Symbol& symbol);

struct Evaluation {
    Value value;
    std::uint64_t name_key = 0;  // of an expression that is a name alone, else 0
    std::vector<std::string_view> undefined;  // names without a known value, in order, views into the text
    std::string error;                        // a malformed expression or number
};

// The value of `text` into `out`, whose room is used again; `dollar` is the
// address of the line's first byte.
void evaluate(std::string_view text, const SymbolTable& symbols, std::int32_t dollar, Evaluation& out);

}  // namespace murke
