// Operand forms of the Z80 syntax the listing uses: A, (HL), (IX+5D), 0C3H,
// (Z0001), and the strings and numbers of DB lines.
#include "assembler/operands.hpp"

#include <algorithm>

#include "assembler/listing_syntax.hpp"
#include "murke/instruction.hpp"

namespace murke {

namespace {

bool is_index_register(std::string_view upper) { return upper == "IX" || upper == "IY"; }

}  // namespace

// F is no such name here: it stands only in an undocumented instruction,
// which the listing shows as bytes, and a function may well be called F.
bool is_register_name(std::string_view upper_name) {
    const auto named = [&](const auto& names) {
        return std::find(names.begin(), names.end(), upper_name) != names.end();
    };
    return (named(register_names) && upper_name != "F") || named(condition_names);
}

std::vector<std::string> split_operands(std::string_view operands, std::string& error) {
    std::vector<std::string> out;
    if (trimmed(operands).empty()) return out;
    std::size_t start = 0;
    for (std::size_t i = 0;; ) {
        if (i == operands.size() || operands[i] == ',') {
            const std::string_view item = trimmed(operands.substr(start, i - start));
            if (item.empty()) error = "empty operand in '" + std::string(operands) + "'";
            out.emplace_back(item);
            if (i == operands.size()) return out;
            start = ++i;
        } else if (operands[i] == '\'' && !(i >= 2 && upper_text(operands.substr(i - 2, 2)) == "AF")) {
            i = string_end(operands, i);
            if (i == std::string_view::npos) {
                error = "unclosed string in '" + std::string(operands) + "'";
                return out;
            }
        } else {
            ++i;
        }
    }
}

OperandText operand_form(std::string_view text) {
    const std::string upper = upper_text(text);
    if (is_register_name(upper)) return {OperandSyntax::name, upper, {}};
    if (text.size() >= 2 && text.front() == '(' && text.back() == ')') {
        const std::string_view inner = trimmed(text.substr(1, text.size() - 2));
        const std::string inner_upper = upper_text(inner);
        if (is_register_name(inner_upper)) return {OperandSyntax::register_indirect, inner_upper, {}};
        if (inner.size() > 2 && is_index_register(inner_upper.substr(0, 2))) {
            const std::string_view rest = trimmed(inner.substr(2));
            if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) {
                return {OperandSyntax::indexed, inner_upper.substr(0, 2), std::string(rest)};
            }
        }
        return {OperandSyntax::indirect_expression, {}, std::string(inner)};
    }
    return {OperandSyntax::expression, {}, std::string(text)};
}

std::vector<DataItem> data_items(std::string_view operands, std::string& error) {
    std::vector<DataItem> items;
    for (const std::string& item : split_operands(operands, error)) {
        if (!item.empty() && item.front() == '\'') {
            std::string bytes;
            const std::size_t end = string_end(item, 0, &bytes);
            if (end != item.size()) {
                error = "text behind the string in '" + item + "'";
                return items;
            }
            items.push_back({bytes, {}});
        } else {
            items.push_back({std::nullopt, item});
        }
    }
    if (items.empty() && error.empty()) error = "no value";
    return items;
}

}  // namespace murke
