// Disassembles one function of a CRL file onto standard output, as
// `murke FILE --NAME` does, with nothing but the installed library:
//
//     disassemble_function FILE.CRL NAME
#include <iostream>
#include <string>

#include "murke/murke.hpp"
#include "read_file.hpp"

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
    const auto bytes = read_file(argv[1]);
    if (!bytes) return refuse(std::string("cannot open ") + argv[1]);
    const auto file = murke::CrlFile::read(*bytes);
    if (!file) return refuse("the directory is broken");
    const murke::DirectoryEntry* entry = file->find(argv[2]);
    if (!entry) return refuse(std::string("no function ") + argv[2]);
    const auto loaded = file->load(*entry);
    if (const auto* error = std::get_if<murke::LoadError>(&loaded)) return refuse(std::string(murke::to_string(*error)));

    StandardOutput out;
    std::get<murke::Function>(loaded).print_listing(out);
    return std::cout.flush() ? 0 : 1;
}
