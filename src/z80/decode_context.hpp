// What the decoding of one function reads and writes, passed to every
// decoding operation.
#pragma once

#include <string_view>

#include "crl/function_module.hpp"
#include "crl/labels.hpp"
#include "z80/decode_options.hpp"
#include "z80/decode_state.hpp"
#include "z80/text_sink.hpp"

namespace murke {

struct DecodeContext {
    const FunctionModule& module;
    const LabelTable& labels;
    const DecodeOptions& options;
    TextSink& sink;
    DecodeState decode = {};
};

inline void emit(DecodeContext& ctx, std::string_view text) { ctx.sink.emit(text); }
inline void emit_char(DecodeContext& ctx, char c) { ctx.sink.emit_char(c); }

}  // namespace murke
