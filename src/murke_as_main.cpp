// The murke-as command on the real standard streams and files.
#include <string>
#include <vector>

#include "assembler_driver/murke_as.hpp"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const auto input = murke::standard_input_source();
    const auto output = murke::standard_output_text();
    const auto errors = murke::standard_error_text();
    return murke::run_murke_as(arguments, {*input, *output, *errors});
}
