// Diagnostic lines in the GNU form that editors and build tools jump to.
#include "assembler/diagnostic.hpp"

namespace murke {

std::string diagnostic_line(const Diagnostic& d) {
    std::string where = d.file.empty() ? "murke-as" : d.file;
    if (!d.file.empty() && d.line > 0) where += ":" + std::to_string(d.line);
    const char* severity = d.severity == Diagnostic::Severity::error ? "error" : "warning";
    return where + ": " + severity + ": " + d.text;
}

}  // namespace murke
