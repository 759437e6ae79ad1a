// The murke-as command on Windows: arguments as UTF-8, listings read as bytes
// (standard input's handle is read directly: no end at its first 1AH, and
// listings joined behind an end mark are read on).
#include <string>
#include <vector>

#include "assembler_driver/murke_as.hpp"
#include "platform/windows/program_entry.hpp"

int wmain(int argc, wchar_t** argv) {
    const std::vector<std::string> arguments = murke::utf8_arguments(argc, argv);
    const auto input = murke::standard_input_source();
    const auto output = murke::standard_output_text();
    const auto errors = murke::standard_error_text();
    return murke::run_murke_as(arguments, {*input, *output, *errors});
}
