// The lines of one function: the walk over its code from jump_table_end, one
// instruction per line, each offered to string recognition and then decoded
// and printed.
#pragma once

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

// Asked before an instruction. `idle` answers, cheaply, that a check would
// now go on without doing anything; the listing may then keep its text back,
// and takes the answer as holding until it next hands text on to the sink:
// only output (a failed write) or an interrupt can give a check something to
// do, and an interrupt is then noticed within one block of text. Otherwise
// the listing hands its text on first and asks `check`, whose stop ends the
// decoding there, and asks `idle` again before the next instruction.
class ConsoleCheck {
public:
    virtual bool idle() = 0;
    virtual Flow check() = 0;

protected:
    ~ConsoleCheck() = default;
};

// Prints the lines of the loaded `module`, whose `labels` are built, up to
// and including "\tENDFUNC\n", unless `check_console` stops it first. The
// sink has all the text when it returns.
FunctionEnd decode_function(const FunctionModule& module, const LabelTable& labels, const ListingOptions& options,
                            TextSink& sink, ConsoleCheck* check_console = nullptr);

}  // namespace murke
