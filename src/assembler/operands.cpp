// Operand forms of the Z80 syntax the listing uses: A, (HL), (IX+5D), 0C3H,
// (Z0001), and the strings and numbers of DB lines.
#include "assembler/operands.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "assembler/listing_syntax.hpp"

namespace murke {

namespace {

bool same_letters(std::string_view upper, std::string_view any_case) {
    return std::equal(upper.begin(), upper.end(), any_case.begin(), any_case.end(),
                      [](char u, char c) { return u == upper_char(c); });
}

// A name of up to three characters as one number: its characters
// upper-cased, the first in the lowest byte, and its length in the top byte.
constexpr std::uint32_t short_name_key(std::string_view name) {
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

    std::optional<NamedOperand> find(std::string_view text) const {
        if (text.empty() || text.size() > longest_operand_name) return std::nullopt;
        const std::uint32_t key = short_name_key(text);
        const Slot& slot = slots_[slot_of(key)];
        if (slot.key != key) return std::nullopt;
        return slot.operand;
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

constexpr OperandNames operand_names;

bool is_index_register(const NamedOperand& o) { return o.kind == OperandKind::reg16 && (o.reg == Reg::IX || o.reg == Reg::IY); }

}  // namespace

std::optional<NamedOperand> register_operand_of(std::string_view text) { return operand_names.find(text); }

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

OperandText parenthesized_form(std::string_view text) {
    if (text.size() >= 2 && text.back() == ')') {
        const std::string_view inner = trimmed(text.substr(1, text.size() - 2));
        if (inner.size() <= longest_operand_name) {
            if (const auto named = register_operand_of(inner)) return {OperandSyntax::register_indirect, *named, {}};
        }
        if (inner.size() > 2 && upper_char(inner[0]) == 'I') {  // IX or IY
            const auto index = register_operand_of(inner.substr(0, 2));
            const std::string_view rest = trimmed(inner.substr(2));
            if (index && is_index_register(*index) && !rest.empty() && (rest[0] == '+' || rest[0] == '-')) {
                return {OperandSyntax::indexed, *index, rest};
            }
        }
        return {OperandSyntax::indirect_expression, {}, inner};
    }
    return {OperandSyntax::expression, {}, text};
}

void data_items(std::string_view operands, std::vector<std::string_view>& out, std::string& error) {
    split_operands(operands, out, error);
    for (const std::string_view item : out) {
        if (is_string_item(item) && string_end(item, 0) != item.size()) {
            error = "text behind the string in '" + std::string(item) + "'";
            return;
        }
    }
    if (out.empty() && error.empty()) error = "no value";
}

}  // namespace murke
