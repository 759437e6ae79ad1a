// libFuzzer target: the assembler on arbitrary listing text. Every input
// ends in a file or in errors with a text, never both, and a file that is
// written reads back as the functions that were assembled.
#include <cstdlib>
#include <string>
#include <vector>

#include "assembler/assembler.hpp"
#include "assembler/check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<murke::SourceText> sources = {{"f.asm", std::string(reinterpret_cast<const char*>(data), size)}};
    const murke::Assembly assembly = murke::assemble(sources);
    for (const murke::Diagnostic& d : assembly.diagnostics) {
        if (d.text.empty()) std::abort();
    }
    if (murke::has_errors(assembly) != assembly.file.empty()) std::abort();
    if (assembly.file.empty()) return 0;
    if (assembly.file.size() % 128 != 0) std::abort();
    if (!murke::check_against(assembly.functions, assembly.file).all_same) std::abort();
    return 0;
}
