// The murke-as command: assembles listings into a CRL file, or checks them
// against an original one.
#pragma once

#include <iosfwd>
#include <span>
#include <string>

namespace murke {

struct AssemblerStreams {
    std::istream& input;  // read for the listing "-"
    std::ostream& output;
    std::ostream& errors;
};

// The exit status: 0 when the file was written or every function is the
// same as the original's, 1 otherwise.
int run_murke_as(std::span<const std::string> arguments, AssemblerStreams streams);

}  // namespace murke
