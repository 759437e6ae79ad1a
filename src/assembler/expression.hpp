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

// Names to symbols in one flat array, open addressing with linear probing:
// no node per name. The names are views into the listing's upper-cased text,
// which outlives the table.
struct SymbolSlot {
    std::string_view name;  // empty for a free slot
    Symbol symbol;
};
struct SymbolTable {
    std::vector<SymbolSlot> slots;  // a power of two in size, at most half in use
    std::size_t count = 0;
};

// Room for `names` names without growing.
void reserve_symbols(SymbolTable& table, std::size_t names);
const Symbol* find_symbol(const SymbolTable& table, std::string_view name);
Symbol* find_symbol(SymbolTable& table, std::string_view name);
// The symbol of `name`, added with `symbol` when it is new; true when added.
std::pair<Symbol*, bool> add_symbol(SymbolTable& table, std::string_view name, const Symbol& symbol);

struct Evaluation {
    Value value;
    std::vector<std::string_view> undefined;  // names without a known value, in order, views into `upper`
    std::string error;                   // a malformed expression or number
};

// `text` is the expression as written, for messages, and `upper` the same
// bytes upper-cased, from which names are looked up; `dollar` is the address
// of the line's first byte.
Evaluation evaluate(std::string_view text, std::string_view upper, const SymbolTable& symbols, std::int32_t dollar);

}  // namespace murke
