#include "listing/decode_function.hpp"

#include "data/strings.hpp"
#include "z80/decode_context.hpp"
#include "z80/instruction_stream.hpp"
#include "z80/unprefixed.hpp"

namespace murke {

FunctionEnd decode_function(const FunctionModule& module, const LabelTable& labels, const DecodeOptions& options,
                            TextSink& sink, const ConsoleCheck& check_console) {
    DecodeContext ctx{module, labels, options, sink};
    DecodeState& d = ctx.decode;
    d.pc = module.jump_table_end;
    d.reloc_cursor = 0;
    // Code that ends inside its own jump table has no instruction to show.
    if (module.code_length < d.pc) {
        (void)end_function(ctx, Pending::none);
        return FunctionEnd::finished;
    }
    for (;;) {
        if (check_console && check_console() == Flow::stop) return FunctionEnd::stopped;
        d.relative_branch = false;
        if (fetch_opcode(ctx) == Flow::stop) return FunctionEnd::finished;
        if (recognise_strings(ctx) == Flow::stop) return FunctionEnd::finished;
        emit_char(ctx, '\t');
        d.after_jump = false;
        octal_split(d, d.byte[1]);
        if (decode_unprefixed(ctx) == Flow::stop) return FunctionEnd::finished;
        emit(ctx, "\n");
    }
}

}  // namespace murke
