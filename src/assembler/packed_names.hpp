// A table of names of up to eight characters, packed into one number each
// (packed_name), built at compile time, that finds one in a step or two: the
// lookups that the assembler makes on every line (mnemonics, registers).
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "assembler/listing_syntax.hpp"

namespace murke {

// Open addressing with linear probing over 2^Bits slots, at most half used.
template <typename Value, unsigned Bits>
class PackedNameTable {
public:
    constexpr void add(std::string_view name, const Value& value) {
        const std::uint64_t key = packed_name(name);
        std::size_t i = first_slot(key);
        while (slots_[i].length != 0) i = (i + 1) & mask;
        slots_[i] = {key, static_cast<std::uint8_t>(name.size()), value};
        longest_ = std::max(longest_, name.size());
    }

    constexpr std::optional<Value> find(std::string_view name) const {
        if (const Value* const value = lookup(name)) return *value;
        return std::nullopt;
    }
    // The value in place, or nullptr: nothing is copied.
    constexpr const Value* lookup(std::string_view name) const {
        if (name.empty() || name.size() > longest_) return nullptr;
        return lookup(packed_name(name), name.size());
    }
    // The same for a name of `length` characters that packs into `key`.
    constexpr const Value* lookup(std::uint64_t key, std::size_t length) const {
        for (std::size_t i = first_slot(key); slots_[i].length != 0; i = (i + 1) & mask) {
            if (slots_[i].key == key && slots_[i].length == length) return &slots_[i].value;
        }
        return nullptr;
    }

private:
    static constexpr std::size_t mask = (std::size_t{1} << Bits) - 1;
    static constexpr std::size_t first_slot(std::uint64_t key) {
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15u) >> (64 - Bits));
    }
    struct Slot {
        std::uint64_t key = 0;
        std::uint8_t length = 0;  // 0 for a free slot
        Value value{};
    };
    std::array<Slot, mask + 1> slots_{};
    std::size_t longest_ = 0;
};

}  // namespace murke
