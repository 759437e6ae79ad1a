// The decoder: the bytes of one instruction at a position of a function's
// code become an Instruction. It prints nothing and drives nothing.
#pragma once

#include <cstdint>

#include "crl/function_module.hpp"
#include "crl/labels.hpp"
#include "murke/instruction.hpp"
#include "murke/options.hpp"

namespace murke {

// What the decoder reads: the loaded module, its built labels, the options.
struct DecodeInput {
    const FunctionModule& module;
    const LabelTable& labels;
    const DecodeOptions& options;
};

// The instruction at `pc` (below the code length). `relocation` is the next
// relocation entry not yet matched; the list is consumed strictly in order,
// and a relocated word operand moves it on.
Instruction decode_instruction(const DecodeInput& input, std::uint16_t pc, std::uint16_t& relocation);

}  // namespace murke
