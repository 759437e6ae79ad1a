// Everything one run of the disassembler keeps, passed to every operation of
// the driver.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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
    // The input file as start-up found it: its stored name and its identity.
    std::string input_path;
    FileIdentity input_identity;
    // The bytes of the input that a CRL file can address, read once at
    // start-up; the directory and every module are taken from them.
    std::vector<std::uint8_t> input_bytes;
};

// Thrown to end the run; `main` (or a test) catches it and exits with `status`.
struct RunEnd {
    int status;
    // Stopped by Ctrl-C: standard output may have dropped the text it was
    // writing, which is no failure then.
    bool interrupted = false;
};

// Prints `message` (its "%s" filled with `argument`) on the console in the
// user's character set.
void tell(RunContext& ctx, std::string_view message, std::string_view argument = {});
// Tells `message` and ends the run with status 1.
[[noreturn]] void fail(RunContext& ctx, std::string_view message, std::string_view argument = {});

}  // namespace murke
