// The lines of a function's listing that come from its module alone.
#pragma once

#include "crl/function_module.hpp"
#include "murke/text_sink.hpp"

namespace murke {

// "\t;size %d\n" with the code length, then "\tEXTERNAL\t%s\n" per needed function.
void print_module_header(const FunctionModule& module, TextSink& sink);

}  // namespace murke
