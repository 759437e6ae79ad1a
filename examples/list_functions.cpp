// Lists each function of a CRL file with its size and the functions it
// needs, one line each, with nothing but the installed library:
//
//     list_functions FILE.CRL      ->  MAIN 44 PRINTF GREET
#include <iostream>
#include <string>

#include "murke/murke.hpp"
#include "read_file.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: list_functions FILE.CRL\n";
        return 1;
    }
    const auto bytes = read_file(argv[1]);
    const auto file = bytes ? murke::CrlFile::read(*bytes) : std::nullopt;
    if (!file) {
        std::cerr << "list_functions: cannot read " << argv[1] << "\n";
        return 1;
    }
    int status = 0;
    for (const murke::DirectoryEntry& entry : file->functions()) {
        const auto loaded = file->load(entry);
        if (const auto* error = std::get_if<murke::LoadError>(&loaded)) {
            std::cerr << "list_functions: " << entry.name << ": " << murke::to_string(*error) << "\n";
            status = 1;
            continue;
        }
        const murke::Function& function = std::get<murke::Function>(loaded);
        std::cout << function.name() << ' ' << function.size();
        for (const std::string& name : function.externals()) std::cout << ' ' << name;
        std::cout << '\n';
    }
    return std::cout.flush() ? status : 1;
}
