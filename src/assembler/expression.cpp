// Numbers are written as the listing writes them (0C3H, 12, 12D) or in
// binary (1010B); names are found in either case.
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

std::uint32_t name_hash(std::string_view name) {
    std::uint32_t h = 2166136261u;  // FNV-1a
    for (const char c : name) h = (h ^ static_cast<std::uint8_t>(upper_char(c))) * 16777619u;
    return h;
}

bool in_use(const SymbolTable& table, const SymbolSlot& slot) { return slot.generation == table.generation; }

// The slot of `name`, or the free slot where it belongs.
std::size_t slot_of(const SymbolTable& table, std::string_view name, std::uint32_t hash) {
    const std::size_t mask = table.slots.size() - 1;
    std::size_t i = hash & mask;
    while (in_use(table, table.slots[i]) && (table.slots[i].hash != hash || !same_name(table.slots[i].name, name))) {
        i = (i + 1) & mask;
    }
    return i;
}

void grow(SymbolTable& table) {
    std::vector<SymbolSlot> old(table.slots.empty() ? 256 : 2 * table.slots.size());
    old.swap(table.slots);
    const std::size_t mask = table.slots.size() - 1;
    for (const SymbolSlot& slot : old) {
        if (!in_use(table, slot)) continue;
        std::size_t i = slot.hash & mask;
        while (in_use(table, table.slots[i])) i = (i + 1) & mask;
        table.slots[i] = slot;
    }
}

}  // namespace

void clear_symbols(SymbolTable& table) {
    table.count = 0;
    if (++table.generation != 0) return;
    // After 2^32 generations the old ones would come back: start afresh.
    table.generation = 1;
    for (SymbolSlot& slot : table.slots) slot.generation = 0;
}

const Symbol* find_symbol(const SymbolTable& table, std::string_view name) {
    if (table.slots.empty()) return nullptr;
    const SymbolSlot& slot = table.slots[slot_of(table, name, name_hash(name))];
    return in_use(table, slot) ? &slot.symbol : nullptr;
}

Symbol* find_symbol(SymbolTable& table, std::string_view name) {
    return const_cast<Symbol*>(find_symbol(std::as_const(table), name));
}

std::pair<Symbol*, bool> add_symbol(SymbolTable& table, std::string_view name, const Symbol& symbol) {
    if (2 * (table.count + 1) > table.slots.size()) grow(table);
    const std::uint32_t hash = name_hash(name);
    SymbolSlot& slot = table.slots[slot_of(table, name, hash)];
    if (in_use(table, slot)) return {&slot.symbol, false};
    slot = {name, hash, table.generation, symbol};
    ++table.count;
    return {&slot.symbol, true};
}

void evaluate(std::string_view text, const SymbolTable& symbols, std::int32_t dollar, Evaluation& e) {
    e.value = {};
    e.undefined.clear();
    e.error.clear();
    std::size_t i = 0;
    const auto skip = [&] {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    };
    for (bool first = true;; first = false) {
        skip();
        int sign = 1;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            sign = text[i] == '-' ? -1 : 1;
            ++i;
            skip();
        } else if (!first) {
            e.error = "expected + or - in '" + std::string(text) + "'";
            return;
        }
        if (i >= text.size()) {
            e.error = "missing value in '" + std::string(text) + "'";
            return;
        }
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
                if (n < 0) {
                    e.error = "bad number '" + std::string(token) + "'";
                    return;
                }
                e.value.number += sign * static_cast<std::int32_t>(n);
            } else if (const Symbol* found = find_symbol(symbols, token); found && found->known) {
                e.value.number += sign * found->value.number;
                e.value.addresses += sign * found->value.addresses;
            } else if (std::none_of(e.undefined.begin(), e.undefined.end(),
                                    [&](std::string_view u) { return same_name(u, token); })) {
                e.undefined.push_back(token);
            }
        } else {
            e.error = "unexpected '" + std::string(1, text[i]) + "' in '" + std::string(text) + "'";
            return;
        }
        // Far past every field's range; keeps long sums from overflowing.
        if (e.value.number > 0xFFFFFF || e.value.number < -0xFFFFFF || e.value.addresses > 255 ||
            e.value.addresses < -255) {
            e.error = "value too large in '" + std::string(text) + "'";
            return;
        }
        skip();
        if (i >= text.size()) return;
    }
}

}  // namespace murke
