// The settings of the command line and the parsing that fills them.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/platform.hpp"

namespace murke {

struct RunContext;

// Longest text an argument field holds (256 bytes with the terminating zero).
inline constexpr std::size_t argument_field_limit = 255;
inline constexpr std::size_t function_name_limit = 8;

struct Options {
    std::string input_name;
    std::string output_name;
    bool to_file = false;
    OutputMode output_mode = OutputMode::create;
    bool list_only = false;
    bool only_8080 = false;
    bool selecting = false;
    std::string select_name;
    std::uint16_t origin = 0x0100;
    bool append = false;
    bool quiet = false;
    bool no_strings = false;
    bool katakana_strings = false;
};

// Fills ctx.options from the arguments (program name excluded), or ends the
// run with a message.
void parse_options(RunContext& ctx, std::span<const std::string> arguments);

std::uint16_t parse_hex(std::string_view text);

// Upper-cases the last three characters and appends ".CRL" unless present.
void normalise_input_name(std::string& name);

}  // namespace murke
