// Code bytes as a loaded module without relocations, decoded one
// instruction at a time as the listing decodes them.
#pragma once

#include "crl/labels.hpp"
#include "murke/instruction.hpp"
#include "support/crl_builder.hpp"
#include "z80/decode_instruction.hpp"

namespace murke::test {

struct DecodedCode {
    FunctionModule module;
    LabelTable labels;
    explicit DecodedCode(const Bytes& code) {
        module.code_buffer = code;
        module.loaded = code.size();
        module.code_length = static_cast<std::uint16_t>(code.size());
        module.relocations = {relocation_end};
        build_labels(module, labels);
    }
    Instruction decode(std::uint16_t pc = 0) const {
        const DecodeOptions options;
        std::uint16_t relocation = 0;
        return decode_instruction({module, labels, options}, pc, relocation);
    }
};

}  // namespace murke::test
