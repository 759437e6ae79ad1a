// The decoder: the bytes of one instruction at a position of a function's
// code become an Instruction. It prints nothing and drives nothing.
#pragma once

#include <cstdint>

#include "crl/function_module.hpp"
#include "crl/labels.hpp"
#include "murke/instruction.hpp"
#include "murke/options.hpp"
#include "z80/opcode_table.hpp"

namespace murke {

// What the decoder reads: the loaded module, its built labels, the options.
struct DecodeInput {
    const FunctionModule& module;
    const LabelTable& labels;
    const DecodeOptions& options;
};

// The instruction at `pc` (below the code length). `relocation` is the next
// relocation entry not yet matched; the list is consumed strictly in order,
// and a relocated word operand moves it on. Under -E every word operand is
// looked up by its offset instead, and `relocation` stays.
Instruction decode_instruction(const DecodeInput& input, std::uint16_t pc, std::uint16_t& relocation);
// The same into `insn`, every field of which it sets; answers the shape the
// instruction was decoded by, or nothing when it is raw bytes or cut off.
const Shape* decode_instruction(const DecodeInput& input, std::uint16_t pc, std::uint16_t& relocation,
                                Instruction& insn);

// Whether a relocated word of `value` names a needed function: the start of
// its entry in the jump table, 3k.
inline bool is_external_entry(const FunctionModule& module, std::uint16_t value) {
    return value % 3 == 0 && value != 0 && value / 3u <= module.externals.size();
}

// Names the word `operand` (its value read) of relocation entry `entry`: a
// needed function or a label.
void name_relocated_word(const DecodeInput& input, std::uint16_t entry, Operand& operand);

}  // namespace murke
