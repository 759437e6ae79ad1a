// Operand forms of the Z80 syntax the listing uses: A, (HL), (IX+5D), 0C3H,
// (Z0001), and the strings and numbers of DB lines.
#include "assembler/operands.hpp"

#include <algorithm>

#include "assembler/listing_syntax.hpp"

namespace murke {

namespace {

// Splits operand text at its commas, checks the strings among data items, and tells the forms of
// an operand in parentheses apart. Problems are reported only through `error`, which is never
// cleared here, so it should be empty on the way in.
bool same_letters(std::string_view upper, std::string_view any_case) {
    return std::equal(upper.begin(), upper.end(), any_case.begin(), any_case.end(),
                      [](char u, char c) { return u == upper_char(c); });
}

bool is_index_register(const NamedOperand& o) { return o.kind == OperandKind::reg16 && (o.reg == Reg::IX || o.reg == Reg::IY); }

}  // namespace

void split_operands(std::string_view operands, std::vector<std::string_view>& out, std::string& error) {
    out.clear();
    if (trimmed(operands).empty()) return;
    std::size_t start = 0;
    for (std::size_t i = 0;;) {
        if (i == operands.size() || operands[i] == ',') {
            const std::string_view item = trimmed(operands.substr(start, i - start));
            // An empty item is still added and the split goes on: "A,,B" gives three items, and
            // "A," ends with an empty one.
            if (item.empty()) error = "empty operand in '" + std::string(operands) + "'";
            out.push_back(item);
            if (i == operands.size()) return;
            start = ++i;
        } else if (operands[i] == '\'' && !(i >= 2 && same_letters("AF", operands.substr(i - 2, 2)))) {
            // This jumps behind the closing quote, so a comma inside a string does not split: in
            // 'A,B',5 the scan resumes at position 5, the comma before the 5.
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

OperandText parenthesized_form(std::string_view text) {
    if (text.size() >= 2 && text.back() == ')') {
        const std::string_view inner = trimmed({text.data() + 1, text.size() - 2});
        if (inner.size() <= longest_operand_name) {
            if (const auto named = register_operand_of(inner)) return {OperandSyntax::register_indirect, *named, {}};
        }
        if (inner.size() > 2 && upper_char(inner[0]) == 'I') {  // IX or IY
            const auto index = register_operand_of(inner.substr(0, 2));
            const std::string_view rest = trimmed(inner.substr(2));
            // The sign stays in the expression: (IX+5) gives "+5". Without a sign here, as in
            // (IXTAB+1), the text is a plain address whose name merely begins with IX.
            if (index && is_index_register(*index) && !rest.empty() && (rest[0] == '+' || rest[0] == '-')) {
                return {OperandSyntax::indexed, *index, rest};
            }
        }
        return {OperandSyntax::indirect_expression, {}, inner};
    }
    // Without a closing parenthesis at the very end, as in (A+1)*2, the parentheses belong to the
    // expression.
    return {OperandSyntax::expression, {}, text};
}

void data_items(std::string_view operands, std::vector<std::string_view>& out, std::string& error) {
    split_operands(operands, out, error);
    for (const std::string_view item : out) {
        // For 'A'+1 string_end gives 3 but the item has 5 characters, so it is refused.
        if (is_string_item(item) && string_end(item, 0) != item.size()) {
            error = "text behind the string in '" + std::string(item) + "'";
            return;
        }
    }
    // An error from the split, such as an unclosed string, is kept.
    if (out.empty() && error.empty()) error = "no value";
}

}  // namespace murke
