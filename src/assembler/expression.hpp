// Expressions of + and - over numbers, names and $, and what they stand for:
// a number, or an address of the function that the linker relocates.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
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

// Looked up by a view of the name, without a string made for it.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};
using SymbolTable = std::unordered_map<std::string, Symbol, NameHash, std::equal_to<>>;

struct Evaluation {
    Value value;
    std::vector<std::string> undefined;  // names without a known value, in order
    std::string error;                   // a malformed expression or number
};

// `dollar` is the address of the line's first byte.
Evaluation evaluate(std::string_view text, const SymbolTable& symbols, std::int32_t dollar);

}  // namespace murke
