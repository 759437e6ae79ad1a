// Numbers are written as the listing writes them (0C3H, 12, 12D) or in
// binary (1010B); names are upper-cased before they are looked up.
#include "assembler/expression.hpp"

#include <algorithm>

#include "assembler/listing_syntax.hpp"

namespace murke {

namespace {

constexpr std::int64_t largest_number = 0xFFFF;

int digit_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 99;
}

// The number of `token` (digits and letters, the first a digit), or -1.
std::int64_t number_of(std::string_view token) {
    int base = 10;
    const char suffix = upper_char(token.back());
    if (suffix == 'H') base = 16;
    if (suffix == 'B') base = 2;
    if (suffix == 'H' || suffix == 'B' || suffix == 'D') token.remove_suffix(1);
    if (token.empty()) return -1;
    std::int64_t n = 0;
    for (const char c : token) {
        const int d = digit_value(upper_char(c));
        if (d >= base) return -1;
        n = n * base + d;
        if (n > largest_number) return -1;
    }
    return n;
}

std::size_t name_hash(std::string_view name) {
    std::uint32_t h = 2166136261u;  // FNV-1a
    for (const char c : name) h = (h ^ static_cast<std::uint8_t>(c)) * 16777619u;
    return h;
}

// The slot of `name`, or the free slot where it belongs. Names are never
// empty, so an empty one marks a free slot.
std::size_t slot_of(const SymbolTable& table, std::string_view name) {
    const std::size_t mask = table.slots.size() - 1;
    std::size_t i = name_hash(name) & mask;
    while (!table.slots[i].name.empty() && table.slots[i].name != name) i = (i + 1) & mask;
    return i;
}

void grow(SymbolTable& table, std::size_t names) {
    std::size_t size = 16;
    while (size < 2 * names) size *= 2;
    if (size <= table.slots.size()) return;
    std::vector<SymbolSlot> old(size);
    old.swap(table.slots);
    for (const SymbolSlot& slot : old) {
        if (!slot.name.empty()) table.slots[slot_of(table, slot.name)] = slot;
    }
}

}  // namespace

void reserve_symbols(SymbolTable& table, std::size_t names) { grow(table, names); }

const Symbol* find_symbol(const SymbolTable& table, std::string_view name) {
    if (table.slots.empty()) return nullptr;
    const SymbolSlot& slot = table.slots[slot_of(table, name)];
    return slot.name.empty() ? nullptr : &slot.symbol;
}

Symbol* find_symbol(SymbolTable& table, std::string_view name) {
    return const_cast<Symbol*>(find_symbol(std::as_const(table), name));
}

std::pair<Symbol*, bool> add_symbol(SymbolTable& table, std::string_view name, const Symbol& symbol) {
    if (2 * (table.count + 1) > table.slots.size()) grow(table, table.count + 1);
    SymbolSlot& slot = table.slots[slot_of(table, name)];
    if (!slot.name.empty()) return {&slot.symbol, false};
    slot = {name, symbol};
    ++table.count;
    return {&slot.symbol, true};
}

Evaluation evaluate(std::string_view text, std::string_view upper, const SymbolTable& symbols, std::int32_t dollar) {
    Evaluation e;
    const auto fail = [&](std::string why) {
        e.error = std::move(why);
        return e;
    };
    std::size_t i = 0;
    const auto skip = [&] {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    };
    bool first = true;
    for (;;) {
        skip();
        int sign = 1;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            sign = text[i] == '-' ? -1 : 1;
            ++i;
            skip();
        } else if (!first) {
            return fail("expected + or - in '" + std::string(text) + "'");
        }
        if (i >= text.size()) return fail("missing value in '" + std::string(text) + "'");
        const std::size_t start = i;
        if (text[i] == '$') {
            ++i;
            e.value.number += sign * dollar;
            e.value.addresses += sign;
        } else if (is_name_char(text[i])) {
            while (i < text.size() && is_name_char(text[i])) ++i;
            const std::string_view token = text.substr(start, i - start);
            if (!is_name_start(token[0])) {
                const std::int64_t n = number_of(token);
                if (n < 0) return fail("bad number '" + std::string(token) + "'");
                e.value.number += sign * static_cast<std::int32_t>(n);
            } else {
                const std::string_view name = upper.substr(start, i - start);
                const Symbol* found = find_symbol(symbols, name);
                if (!found || !found->known) {
                    if (std::find(e.undefined.begin(), e.undefined.end(), name) == e.undefined.end()) {
                        e.undefined.emplace_back(name);
                    }
                } else {
                    e.value.number += sign * found->value.number;
                    e.value.addresses += sign * found->value.addresses;
                }
            }
        } else {
            return fail("unexpected '" + std::string(1, text[i]) + "' in '" + std::string(text) + "'");
        }
        // Far past every field's range; keeps long sums from overflowing.
        if (e.value.number > 0xFFFFFF || e.value.number < -0xFFFFFF || e.value.addresses > 255 ||
            e.value.addresses < -255) {
            return fail("value too large in '" + std::string(text) + "'");
        }
        first = false;
        skip();
        if (i >= text.size()) return e;
    }
}

}  // namespace murke
