// The operands of a line: split at their commas, and each taken as a register,
// an indirection, an indexed address, an expression or (for DB) a string.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assembler/encoder.hpp"

namespace murke {

// Register and condition names; they are never labels.
bool is_register_name(std::string_view upper_name);

// The operand texts between commas outside strings; error when one is empty.
std::vector<std::string> split_operands(std::string_view operands, std::string& error);

struct OperandText {
    OperandKind kind = OperandKind::expression;
    std::string name;        // the register, upper case
    std::string expression;  // the value to work out, when the kind has one
};

OperandText operand_form(std::string_view text);

inline bool has_value(OperandKind kind) {
    return kind == OperandKind::indexed || kind == OperandKind::expression || kind == OperandKind::indirect_expression;
}

// A DB or DW item: a string's bytes, or an expression.
struct DataItem {
    std::optional<std::string> string;
    std::string expression;
};

std::vector<DataItem> data_items(std::string_view operands, std::string& error);

}  // namespace murke
