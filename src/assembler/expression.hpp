// Expressions of + and - over numbers, names and $, and what they stand for:
// a number, or an address of the function that the linker relocates.
#pragma once

#include <cstdint>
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

using SymbolTable = std::unordered_map<std::string, Symbol>;

struct Evaluation {
    Value value;
    std::vector<std::string> undefined;  // names without a known value, in order
    std::string error;                   // a malformed expression or number
};

// `dollar` is the address of the line's first byte.
Evaluation evaluate(std::string_view text, const SymbolTable& symbols, std::int32_t dollar);

}  // namespace murke
