// Numbers are written as the listing writes them (0C3H, 12, 12D) or in
// binary (1010B); names are found in either case.
#include "assembler/expression.hpp"

#include <algorithm>
#include <bit>
#include <functional>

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

}  // namespace

// The slots grow fourfold, and the symbols get the room of as many as the
// slots can index, so that both are copied to new memory seldom.
void grow_symbols(SymbolTable& table) {
    std::vector<SymbolSlot> old(table.slots.empty() ? 256 : 4 * table.slots.size());
    old.swap(table.slots);
    table.symbols.reserve(table.slots.size() / 2);
    table.lines.reserve(table.slots.size() / 2);
    table.size_bits = static_cast<unsigned>(std::countr_zero(table.slots.size()));
    const std::size_t mask = table.slots.size() - 1;
    for (const SymbolSlot& slot : old) {
        if (!slot_in_use(table, slot)) continue;
        std::size_t i = first_symbol_slot(table, slot.key);
        while (slot_in_use(table, table.slots[i])) i = (i + 1) & mask;
        table.slots[i] = slot;
    }
}

std::uint64_t long_name_key(std::string_view name) {
    std::uint64_t key = 0;
    for (const char c : name) key = (key << 8 | key >> 56) ^ (static_cast<std::uint8_t>(c) & 0xDF);
    return key | long_name_bit;
}

// Out of line: inlined, it would make the common paths save and restore
// registers that only it needs.
[[gnu::noinline]] bool same_long_name(const SymbolTable& table, const SymbolSlot& slot, std::string_view name) {
    const auto long_name = std::lower_bound(table.long_names.begin(), table.long_names.end(), slot.entry,
                                            [](const LongName& n, std::uint32_t symbol) { return n.symbol < symbol; });
    return same_name(long_name->name, name);
}

void grow_numbered_symbols(SymbolTable& table, std::size_t number) {
    if (table.numbered.capacity() == 0) {
        table.numbered.reserve(numbered_label_count);
        table.numbered_lines.reserve(numbered_label_count);
    }
    const std::size_t size = std::min(numbered_label_count, (number / numbered_block + 1) * numbered_block);
    table.numbered.resize(size);
    table.numbered_lines.resize(size);
}

std::size_t symbol_line(const SymbolTable& table, const Symbol& symbol) {
    const auto* const entry = reinterpret_cast<const NumberedSymbol*>(&symbol);
    const std::less<const NumberedSymbol*> before;
    if (!before(entry, table.numbered.data()) && before(entry, table.numbered.data() + table.numbered.size())) {
        return table.numbered_lines[static_cast<std::size_t>(entry - table.numbered.data())];
    }
    return table.lines[static_cast<std::size_t>(&symbol - table.symbols.data())];
}

void clear_symbols(SymbolTable& table) {
    table.symbols.clear();
    table.lines.clear();
    table.long_names.clear();
    if (++table.generation != 0) return;
    // After 2^32 generations the old ones would come back: start afresh.
    table.generation = 1;
    for (SymbolSlot& slot : table.slots) slot.generation = 0;
    for (NumberedSymbol& entry : table.numbered) entry.generation = 0;
}

const Symbol* find_symbol(const SymbolTable& table, std::string_view name) {
    return find_symbol(table, name, name_key(name));
}

Symbol* find_symbol(SymbolTable& table, std::string_view name) {
    return const_cast<Symbol*>(find_symbol(std::as_const(table), name));
}

namespace {

// Far past every field's range; keeps long sums from overflowing.
bool within_reach(const Value& v) {
    return v.number <= 0xFFFFFF && v.number >= -0xFFFFFF && v.addresses <= 255 && v.addresses >= -255;
}

// The terms of `text` one by one, into `e` as evaluate has left it. Out of
// line, as same_long_name.
[[gnu::noinline]] void evaluate_terms(std::string_view text, const SymbolTable& symbols, std::int32_t dollar,
                                     Evaluation& e) {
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
        if (!within_reach(e.value)) {
            e.error = "value too large in '" + std::string(text) + "'";
            return;
        }
        skip();
        if (i >= text.size()) return;
    }
}

}  // namespace

void evaluate(std::string_view text, const SymbolTable& symbols, std::int32_t dollar, Evaluation& e) {
    e.value = {};
    e.name_key = 0;
    e.undefined.clear();
    e.error.clear();
    // A name alone, the most common operand, is looked up at once by its
    // key when the key is the whole name; a longer one is a term as any.
    const ShortNameRead read = text.size() <= longest_keyed_name ? read_short_name(text) : ShortNameRead{};
    if ((read.classes & name_char_class) != 0 && is_name_start(text[0])) {
        e.name_key = read.key;
        const Symbol* found = find_symbol(symbols, text, e.name_key);
        if (!found || !found->known) {
            e.undefined.push_back(text);
            return;
        }
        if (within_reach(found->value)) {
            e.value = found->value;
            return;
        }
    }
    evaluate_terms(text, symbols, dollar, e);
}

}  // namespace murke
