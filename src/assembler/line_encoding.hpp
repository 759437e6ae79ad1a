// An instruction line's bytes from the instruction model's encoder: the
// written form of each operand gives its kind, and the encoder chooses the
// opcode from the mnemonic and those kinds.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "assembler/operands.hpp"
#include "murke/instruction.hpp"

namespace murke {

struct LineEncoding {
    std::optional<Encoded> encoded;
    std::array<OperandKind, 2> kinds{};  // of the operands, as the encoder took them
    std::string error;                   // when there is no encoding
};

// `mnemonic` is the instruction of `name`, or none when the Z80 has none of
// that name; `values` holds the worked-out value of each operand that has
// one (0 for the others); `address` is the line's own, for a relative jump.
LineEncoding encode_line(std::optional<Mnemonic> mnemonic, std::string_view name, std::span<const OperandText> forms,
                         std::span<const std::int32_t> values, std::uint16_t address);

}  // namespace murke
