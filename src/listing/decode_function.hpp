// The lines of one function: the walk over its code from jump_table_end, one
// instruction per line, each offered to string recognition and then decoded
// and printed.
#pragma once

#include <functional>

#include "crl/function_module.hpp"
#include "crl/labels.hpp"
#include "murke/options.hpp"
#include "murke/text_sink.hpp"
#include "z80/flow.hpp"

namespace murke {

// How the decoding of a function ended.
enum class [[nodiscard]] FunctionEnd {
    finished,  // the code is exhausted and "\tENDFUNC\n" printed
    stopped,   // the console check answered stop before an instruction
};

// Asked before every instruction; stop ends the decoding there.
using ConsoleCheck = std::function<Flow()>;

// Prints the lines of the loaded `module`, whose `labels` are built, up to
// and including "\tENDFUNC\n", unless `check_console` stops it first.
FunctionEnd decode_function(const FunctionModule& module, const LabelTable& labels, const ListingOptions& options,
                            TextSink& sink, const ConsoleCheck& check_console = {});

}  // namespace murke
