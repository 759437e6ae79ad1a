// Operand forms of the Z80 syntax the listing uses: A, (HL), (IX+5D), 0C3H,
// (Z0001), and the strings and numbers of DB lines.
#include "assembler/operands.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

#include "assembler/listing_syntax.hpp"
#include "murke/instruction.hpp"

namespace murke {

namespace {

bool same_letters(std::string_view upper, std::string_view any_case) {
    return std::equal(upper.begin(), upper.end(), any_case.begin(), any_case.end(),
                      [](char u, char c) { return u == upper_char(c); });
}

constexpr std::size_t longest_register_name = 3;

// Up to three characters, upper-cased, in one number.
constexpr std::uint32_t packed(std::string_view name) {
    std::uint32_t key = 0;
    for (const char c : name) key = key << 8 | static_cast<std::uint8_t>(upper_char(c));
    return key;
}

// F is no such name here: it stands only in an undocumented instruction,
// which the listing shows as bytes, and a function may well be called F.
constexpr auto operand_names = [] {
    std::array<std::string_view, register_names.size() - 1 + condition_names.size()> names{};
    std::size_t n = 0;
    for (const std::string_view r : register_names) {
        if (r != "F") names[n++] = r;
    }
    for (const std::string_view c : condition_names) names[n++] = c;
    return names;
}();

constexpr auto packed_operand_names = [] {
    std::array<std::uint32_t, operand_names.size()> keys{};
    for (std::size_t i = 0; i < keys.size(); ++i) keys[i] = packed(operand_names[i]);
    return keys;
}();

}  // namespace

std::optional<std::string_view> register_name_of(std::string_view text) {
    if (text.empty() || text.size() > longest_register_name) return std::nullopt;
    const auto found = std::find(packed_operand_names.begin(), packed_operand_names.end(), packed(text));
    if (found == packed_operand_names.end()) return std::nullopt;
    return operand_names[static_cast<std::size_t>(found - packed_operand_names.begin())];
}

void split_operands(std::string_view operands, std::vector<std::string_view>& out, std::string& error) {
    out.clear();
    if (trimmed(operands).empty()) return;
    std::size_t start = 0;
    for (std::size_t i = 0;;) {
        if (i == operands.size() || operands[i] == ',') {
            const std::string_view item = trimmed(operands.substr(start, i - start));
            if (item.empty()) error = "empty operand in '" + std::string(operands) + "'";
            out.push_back(item);
            if (i == operands.size()) return;
            start = ++i;
        } else if (operands[i] == '\'' && !(i >= 2 && same_letters("AF", operands.substr(i - 2, 2)))) {
            i = string_end(operands, i);
            if (i == std::string_view::npos) {
                error = "unclosed string in '" + std::string(operands) + "'";
                return;
            }
        } else {
            ++i;
        }
    }
}

OperandText operand_form(std::string_view text) {
    if (const auto name = register_name_of(text)) return {OperandSyntax::name, *name, {}};
    if (text.size() >= 2 && text.front() == '(' && text.back() == ')') {
        const std::string_view inner = trimmed(text.substr(1, text.size() - 2));
        if (const auto name = register_name_of(inner)) return {OperandSyntax::register_indirect, *name, {}};
        if (inner.size() > 2) {
            const auto index = register_name_of(inner.substr(0, 2));
            const std::string_view rest = trimmed(inner.substr(2));
            if (index && (*index == "IX" || *index == "IY") && !rest.empty() && (rest[0] == '+' || rest[0] == '-')) {
                return {OperandSyntax::indexed, *index, rest};
            }
        }
        return {OperandSyntax::indirect_expression, {}, inner};
    }
    return {OperandSyntax::expression, {}, text};
}

std::vector<DataItem> data_items(std::string_view operands, std::string& error) {
    std::vector<DataItem> items;
    std::vector<std::string_view> texts;
    split_operands(operands, texts, error);
    for (const std::string_view item : texts) {
        if (!item.empty() && item.front() == '\'') {
            std::string bytes;
            const std::size_t end = string_end(item, 0, &bytes);
            if (end != item.size()) {
                error = "text behind the string in '" + std::string(item) + "'";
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
