/*
 * Turns a module's data into listing text, handing the sink one finished line per call.
 */
#include "listing/module_header.hpp"

#include <string>

namespace murke {

void print_module_header(const FunctionModule& module, TextSink& sink) {
    sink.emit("\t;size " + std::to_string(module.code_length) + "\n");
    for (const std::string& name : module.externals) sink.emit("\tEXTERNAL\t" + name + "\n");
}

}  // namespace murke
