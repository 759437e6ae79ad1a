// Diagnostic lines in the GNU form that editors and build tools jump to.
#include "assembler/diagnostic.hpp"

namespace murke {

std::string diagnostic_line(const Diagnostic& d) {
    std::string out = d.file.empty() ? std::string("murke-as") : d.file;
    if (!d.file.empty() && d.line > 0) out.append(":").append(std::to_string(d.line));
    out.append(d.severity == Diagnostic::Severity::error ? ": error: " : ": warning: ");
    out.append(d.text);
    return out;
}

}  // namespace murke
