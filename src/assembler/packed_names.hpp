// A table of names of up to eight characters, packed into one number each
// (packed_name), built at compile time, that finds one in a step or two: the
// lookup of every line's word (directives and mnemonics).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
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
    }

    // The value of the name of `length` characters that packs into `key`, in
    // place, or nullptr; a longer name than any of the table's is none.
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
};

}  // namespace murke
