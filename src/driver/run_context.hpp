// Everything one run of the disassembler keeps, passed to every operation of
// the driver.
#pragma once

#include "crl/function_module.hpp"
#include "crl/labels.hpp"
#include "driver/directory.hpp"
#include "driver/options.hpp"
#include "driver/output_sink.hpp"
#include "platform/platform.hpp"

namespace murke {

struct RunContext {
    explicit RunContext(Platform& p) : platform(p) {}

    Platform& platform;
    Options options;
    OutputSink sink;
    Directory directory;
    FunctionModule module;
    LabelTable labels;
};

// Thrown to end the run; `main` (or a test) catches it and exits with `status`.
struct RunEnd {
    int status;
};

// Prints `text` on the console and ends the run with `status`.
[[noreturn]] void fail(RunContext& ctx, std::string_view text, int status = 1);

}  // namespace murke
