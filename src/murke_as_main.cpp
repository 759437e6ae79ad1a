// The murke-as command on the real standard streams and files.
#include <iostream>
#include <string>
#include <vector>

#include "assembler_driver/murke_as.hpp"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    return murke::run_murke_as(arguments, {std::cin, std::cout, std::cerr});
}
