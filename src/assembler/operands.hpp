// The operands of a line: split at their commas, and each taken as a register,
// an indirection, an indexed address, an expression or (for DB) a string.
// Everything here is a view into the line's text or a static name.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "murke/instruction.hpp"

namespace murke {

// A register or a condition as an operand names it.
struct NamedOperand {
    OperandKind kind = OperandKind::none;  // reg8, reg16 or condition
    Reg reg = Reg::A;
    Condition condition = Condition::NZ;
};

// The register or condition that `text` names in any case, or nothing; such
// names are never labels.
std::optional<NamedOperand> register_operand_of(std::string_view text);
inline bool is_register_name(std::string_view name) { return register_operand_of(name).has_value(); }

// The operand texts between commas outside strings, into `out`; error when
// one is empty.
void split_operands(std::string_view operands, std::vector<std::string_view>& out, std::string& error);

// How an operand is written; the instruction's operand kinds follow from it.
enum class OperandSyntax : std::uint8_t {
    name,                 // a register or a condition: A, HL, AF', NZ, C
    register_indirect,    // (HL), (BC), (DE), (SP), (C), (IX), (IY)
    indexed,              // (IX+d) or (IY+d): the displacement is the expression
    expression,           // a number, an address
    indirect_expression,  // (nn)
};

struct OperandText {
    OperandSyntax kind = OperandSyntax::expression;
    NamedOperand named;           // the register or condition written, for the first three kinds
    std::string_view expression;  // the value to work out, when the kind has one
};

// The longest register or condition name.
inline constexpr std::size_t longest_operand_name = [] {
    std::size_t longest = 0;
    for (const std::string_view name : register_names) longest = std::max(longest, name.size());
    for (const std::string_view name : condition_names) longest = std::max(longest, name.size());
    return longest;
}();

// The form of an operand that opens with a parenthesis.
OperandText parenthesized_form(std::string_view text);

// Every operand but one in parentheses is a name of the table or an
// expression; a text longer than every name, such as a label, is told apart
// without a lookup. Inline: it is called for every operand.
inline OperandText operand_form(std::string_view text) {
    if (!text.empty() && text.front() == '(') return parenthesized_form(text);
    if (text.size() <= longest_operand_name) {
        if (const auto named = register_operand_of(text)) return {OperandSyntax::name, *named, {}};
    }
    return {OperandSyntax::expression, {}, text};
}

inline bool has_value(OperandSyntax kind) {
    return kind == OperandSyntax::indexed || kind == OperandSyntax::expression ||
           kind == OperandSyntax::indirect_expression;
}

// The items of a DB or DW line into `out`, each a string (opening with a
// quote, its bytes read with string_end) or an expression; error when one is
// malformed.
void data_items(std::string_view operands, std::vector<std::string_view>& out, std::string& error);
inline bool is_string_item(std::string_view item) { return !item.empty() && item.front() == '\''; }

}  // namespace murke
