// The settings of the command line and the parsing that fills them.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "crl/stored_names.hpp"
#include "platform/platform.hpp"
#include "murke/options.hpp"

namespace murke {

struct RunContext;

// Longest text an argument field holds (256 bytes with the terminating zero).
inline constexpr std::size_t argument_field_limit = 255;

// The input name that stands for standard input.
inline constexpr std::string_view standard_input_name = "-";

struct Options {
    std::string input_name;
    bool from_standard_input = false;  // the input name is "-"
    std::string output_name;
    bool to_file = false;
    OutputMode output_mode = OutputMode::create;
    bool list_only = false;
    bool selecting = false;
    std::string select_name;
    bool append = false;
    bool quiet = false;
    DecodeOptions decoding;  // -I, -O
    StringOptions strings;   // -N, -K
};

// Fills ctx.options from the arguments (program name excluded), or ends the
// run with a message.
void parse_options(RunContext& ctx, std::span<const std::string> arguments);

std::uint16_t parse_hex(std::string_view text);

char ascii_upper(char c);

// Upper-cases the last three characters and appends ".CRL" unless present.
void normalise_input_name(std::string& name);

}  // namespace murke
