// The printer into a buffer of the caller's, for the listing's lines.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "murke/instruction.hpp"
#include "z80/opcode_table.hpp"

namespace murke {

// The text of an instruction line that its shape fixes: the mnemonic, the
// tab and the fixed operands, and the places where the operands that the
// bytes give go. Made at compile time for every shape by the printer, so
// that a decoded line copies it and prints only those operands.
// One record to a 32-byte block, so that no line's copy straddles two cache
// lines.
struct alignas(32) FixedText {
    static constexpr std::uint8_t nowhere = 0xFF;
    static constexpr std::size_t longest = 16;
    // The text and room behind it for a whole-room copy (`longest`
    // characters) from its start and from every operand's place, none of
    // which lies further in than the room allows (the printer checks this).
    std::array<char, 26> text{};
    std::uint8_t size = 0;
    std::array<std::uint8_t, 2> operand_at{nowhere, nowhere};
    bool usable = false;  // an instruction shown as such, whose text fits
    bool whole = false;   // usable, and no operand comes from the bytes
};
// In the order of the shape table (shape_index).
extern const std::array<FixedText, shape_count> fixed_texts;

// print_instruction_into (below) for a line that takes operands from the
// bytes, or has no fixed text.
std::size_t print_with_operands(const Instruction& insn, const FixedText* fixed,
                                const PrintOptions& options, std::span<char> buffer);

// The text print_instruction gives for an instruction that the decoder read
// by `shape` (nothing when it answered none), written into `buffer`; its
// length, or 0 when it does not fit (no instruction's text is empty: a plain
// count rather than an optional, which the compiler would pass through
// memory). The text the shape fixes is copied whole; inline, as most lines
// are such a copy alone.
inline std::size_t print_instruction_into(const Instruction& insn, const Shape* shape,
                                                         const PrintOptions& options, std::span<char> buffer) {
    const FixedText* fixed = shape ? &fixed_texts[shape_index(*shape)] : nullptr;
    if (fixed && fixed->whole && buffer.size() >= FixedText::longest) {
        std::memcpy(buffer.data(), fixed->text.data(), FixedText::longest);
        return fixed->size;
    }
    return print_with_operands(insn, fixed, options, buffer);
}

}  // namespace murke
