// The operands of a line: split at their commas, and each taken as a register,
// an indirection, an indexed address, an expression or (for DB) a string.
// Everything here is a view into the line's text or a static name.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "assembler/listing_syntax.hpp"
#include "murke/instruction.hpp"

namespace murke {

// A register or a condition as an operand names it. Four bytes, aligned as
// one word: copied as one, it is read back without waiting on byte stores.
struct alignas(4) NamedOperand {
    OperandKind kind = OperandKind::none;  // reg8, reg16 or condition
    Reg reg = Reg::A;
    Condition condition = Condition::NZ;
};

// The longest register or condition name.
inline constexpr std::size_t longest_operand_name = [] {
    std::size_t longest = 0;
    for (const std::string_view name : register_names) longest = std::max(longest, name.size());
    for (const std::string_view name : condition_names) longest = std::max(longest, name.size());
    return longest;
}();

// A name of up to three characters as one number: its characters
// upper-cased, the first in the lowest byte, and its length in the top byte.
inline constexpr std::uint32_t short_name_key(std::string_view name) {
    const auto at = [&](std::size_t i) {
        return i < name.size() ? std::uint32_t{static_cast<std::uint8_t>(upper_char(name[i]))} : 0;
    };
    return static_cast<std::uint32_t>(name.size()) << 24 | at(0) | at(1) << 8 | at(2) << 16;
}
static_assert(longest_operand_name <= 3);

// Every register and condition name, each as the operand it stands for. C is
// the register: the encoder takes it where a condition stands. F is no such
// name here: it stands only in an undocumented instruction, which the
// listing shows as bytes, and a function may well be called F. Every
// operand is looked up: each name has a slot of its own, found by one
// multiplication with a factor chosen when compiling, the first that gives
// no two names the same slot.
class OperandNames {
public:
    constexpr OperandNames() {
        std::array<std::pair<std::string_view, NamedOperand>, register_names.size() + condition_names.size()> names{};
        std::size_t count = 0;
        for (std::size_t i = 0; i < register_names.size(); ++i) {
            const auto reg = static_cast<Reg>(i);
            if (reg == Reg::F) continue;
            names[count++] = {register_names[i], {reg < Reg::BC ? OperandKind::reg8 : OperandKind::reg16, reg, Condition::NZ}};
        }
        for (std::size_t i = 0; i < condition_names.size(); ++i) {
            const auto condition = static_cast<Condition>(i);
            if (condition == Condition::C) continue;
            names[count++] = {condition_names[i], {OperandKind::condition, Reg::A, condition}};
        }
        for (factor_ = 0x9E3779B1u;; factor_ += 2) {
            slots_ = {};
            bool apart = true;
            for (std::size_t i = 0; i < count && apart; ++i) {
                Slot& slot = slots_[slot_of(short_name_key(names[i].first))];
                apart = slot.key == 0;
                slot = {short_name_key(names[i].first), names[i].second};
            }
            if (apart) return;
        }
    }

    // The operand in its slot, or null.
    const NamedOperand* find(std::string_view text) const {
        if (text.empty() || text.size() > longest_operand_name) return nullptr;
        const std::uint32_t key = short_name_key(text);
        const Slot& slot = slots_[slot_of(key)];
        return slot.key == key ? &slot.operand : nullptr;
    }

private:
    static constexpr unsigned bits = 7;
    struct Slot {
        std::uint32_t key = 0;  // 0 for a free slot
        NamedOperand operand;
    };
    constexpr std::size_t slot_of(std::uint32_t key) const { return (key * factor_) >> (32 - bits); }
    std::array<Slot, std::size_t{1} << bits> slots_{};
    std::uint32_t factor_ = 0;
};

inline constexpr OperandNames operand_names;

// The register or condition that `text` names in any case, or null; such
// names are never labels. Inline: it is called for every operand.
inline const NamedOperand* register_operand_of(std::string_view text) { return operand_names.find(text); }
inline bool is_register_name(std::string_view name) { return register_operand_of(name) != nullptr; }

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
