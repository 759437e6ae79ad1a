// The murke-as command: assembles listings into a CRL file, or checks them
// against an original one.
#pragma once

#include <span>
#include <string>

#include "platform/byte_source.hpp"
#include "platform/text_output.hpp"

namespace murke {

// The standard streams of a run. `output` takes --help, --version and the
// lines of --check; `errors` the messages. The run flushes what it writes to
// them before it returns, the messages before any output.
struct AssemblerStreams {
    ByteSource& input;  // read for the listing "-"
    TextOutput& output;
    TextOutput& errors;
};

// The exit status: 0 when the file was written or every function is the
// same as the original's, 1 otherwise.
int run_murke_as(std::span<const std::string> arguments, AssemblerStreams streams);

}  // namespace murke
