#include "listing/decode_function.hpp"

#include <string>

#include "strings/strings.hpp"
#include "z80/instruction_stream.hpp"

namespace murke {

namespace {

// JP nn: string recognition looks at what follows it.
bool is_far_jump(const Instruction& insn) {
    return insn.status == DecodeStatus::decoded && insn.mnemonic == Mnemonic::JP &&
           insn.operands[0].kind == OperandKind::immediate;
}

}  // namespace

FunctionEnd decode_function(const FunctionModule& module, const LabelTable& labels, const ListingOptions& options,
                            TextSink& sink, const ConsoleCheck& check_console) {
    const DecodeInput input{module, labels, options.decode};
    InstructionStream stream(input, sink, module.jump_table_end);
    // Code that ends inside its own jump table has no instruction to show.
    if (module.code_length < module.jump_table_end) {
        stream.end_function();
        return FunctionEnd::finished;
    }
    const PrintOptions print{options.decode.only_8080};
    std::string line;
    bool after_jump = false;
    for (;;) {
        if (check_console && check_console() == Flow::stop) return FunctionEnd::stopped;
        if (stream.start_instruction() == Flow::stop) return FunctionEnd::finished;
        if (recognise_strings(stream, options.strings, after_jump) == Flow::stop) return FunctionEnd::finished;
        const Instruction insn = stream.decode();
        line.assign(1, '\t');
        print_instruction(insn, print, line);
        line += '\n';
        sink.emit(line);
        if (insn.status == DecodeStatus::cut_off) {
            stream.end_function();
            return FunctionEnd::finished;
        }
        after_jump = is_far_jump(insn);
    }
}

}  // namespace murke
