// The murke-as command on the real standard streams and files.
#include <iostream>
#include <string>
#include <vector>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "assembler_driver/murke_as.hpp"

int main(int argc, char** argv) {
#ifdef _WIN32
    // Listings are read as bytes: in text mode standard input would end at
    // its first 1AH, and listings joined behind an end mark would be lost.
    _setmode(_fileno(stdin), _O_BINARY);
#endif
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    return murke::run_murke_as(arguments, {std::cin, std::cout, std::cerr});
}
