// The murke-as command on Windows: arguments as UTF-8, listings read as bytes.
#include <fcntl.h>
#include <io.h>

#include <iostream>
#include <string>
#include <vector>

#include "assembler_driver/murke_as.hpp"
#include "platform/windows/program_entry.hpp"

int wmain(int argc, wchar_t** argv) {
    // In text mode standard input would end at its first 1AH, and listings
    // joined behind an end mark would be lost.
    _setmode(_fileno(stdin), _O_BINARY);
    const std::vector<std::string> arguments = murke::utf8_arguments(argc, argv);
    return murke::run_murke_as(arguments, {std::cin, std::cout, std::cerr});
}
