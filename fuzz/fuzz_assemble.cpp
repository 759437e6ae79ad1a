// libFuzzer target: the assembler on arbitrary listing text. Every input
// ends in a file or in errors with a text, never both, and a file that is
// written reads back as the functions that were assembled. The same text
// read from a byte source in small pieces (1 to 497 bytes, the first byte
// chooses) gives the same file and the same messages as the text held whole.
#include <cstdlib>
#include <string>
#include <vector>

#include "assembler/assembler.hpp"
#include "assembler/check.hpp"
#include "assembler/listing_lines.hpp"
#include "support/memory_streams.hpp"

namespace {

std::vector<std::string> message_lines(const murke::Assembly& assembly) {
    std::vector<std::string> lines;
    for (const murke::Diagnostic& d : assembly.diagnostics) lines.push_back(murke::diagnostic_line(d));
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<murke::SourceText> sources = {{"f.asm", text}};
    const murke::Assembly assembly = murke::assemble(sources);
    for (const murke::Diagnostic& d : assembly.diagnostics) {
        if (d.text.empty()) std::abort();
    }
    if (murke::has_errors(assembly) != assembly.file.empty()) std::abort();

    murke::test::TextSource source(text);
    murke::ListingLines pieces(source, size == 0 ? 1 : 1 + data[0] % 32 * 16);
    murke::Assembler assembler;
    assembler.add_listing("f.asm", pieces);
    const murke::Assembly read_in_pieces = std::move(assembler).finish();
    if (read_in_pieces.file != assembly.file || message_lines(read_in_pieces) != message_lines(assembly)) std::abort();

    if (assembly.file.empty()) return 0;
    if (assembly.file.size() % 128 != 0) std::abort();
    if (!murke::check_against(assembly.functions, assembly.file).all_same) std::abort();
    return 0;
}
