// Disassembles one function of a CRL file onto standard output, with nothing
// but the reader and decoder library:
//
//     disassemble_function FILE.CRL NAME
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "murke_core.hpp"

namespace {

class StandardOutput final : public murke::TextSink {
public:
    void emit(std::string_view text) override { std::cout << text; }
    void emit_char(char c) override { std::cout.put(c); }
};

int refuse(const std::string& why) {
    std::cerr << "disassemble_function: " << why << "\n";
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return refuse("usage: disassemble_function FILE.CRL NAME");
    std::ifstream file(argv[1], std::ios::binary);
    if (!file) return refuse(std::string("cannot open ") + argv[1]);
    const std::vector<std::uint8_t> bytes(std::istreambuf_iterator<char>(file), {});

    std::vector<murke::DirectoryEntry> entries;
    const std::size_t area = std::min(bytes.size(), murke::directory_area_size);
    if (!murke::parse_directory(std::span(bytes).first(area), entries)) return refuse("the directory is broken");
    const auto entry = std::find_if(entries.begin(), entries.end(),
                                    [&](const murke::DirectoryEntry& e) { return e.name == argv[2]; });
    if (entry == entries.end()) return refuse(std::string("no function ") + argv[2]);

    murke::FunctionModule module;
    murke::ByteRecords source(bytes);
    if (murke::load_module(source, entry->module_offset, module)) return refuse("the module cannot be loaded");
    murke::LabelTable labels;
    murke::build_labels(module, labels);

    StandardOutput out;
    out.emit("\tFUNCTION\t" + entry->name + "\n");
    murke::print_module_header(module, out);
    (void)murke::decode_function(module, labels, murke::ListingOptions{}, out);
    return std::cout.flush() ? 0 : 1;
}
