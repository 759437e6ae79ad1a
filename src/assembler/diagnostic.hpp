// Messages of the assembler, in the form compilers give them.
#pragma once

#include <cstddef>
#include <string>

namespace murke {

struct Diagnostic {
    enum class Severity { error, warning };
    Severity severity = Severity::error;
    std::string file;      // the listing's name; empty for the file as a whole
    std::size_t line = 0;  // 1 for the first line; 0 for the file as a whole
    std::string text;
};

// "FILE:LINE: error: TEXT", "FILE: error: TEXT" without a line, or
// "murke-as: error: TEXT" without a file.
std::string diagnostic_line(const Diagnostic& d);

}  // namespace murke
