// Command-line parsing: options in either case, the hexadecimal origin, and
// the normalised input file name.
#include "driver/options.hpp"

#include <algorithm>
#include <optional>

#include "driver/messages.hpp"

namespace murke {

namespace {

bool is_option(const std::string& argument) { return !argument.empty() && argument[0] == '-'; }

// A bare "-" has no letter and answers '\0', which matches no case of apply_option and is ignored.
// A matched letter therefore means at least two characters, so substr(2) there cannot throw.
char option_letter(const std::string& argument) {
    return argument.size() > 1 ? ascii_upper(argument[1]) : '\0';
}

// Applies one option to `o`; answers a refusal for -K beside -N.
std::optional<OptionsRefusal> apply_option(Options& o, const std::string& argument) {
    DecodeOptions& decoding = o.decoding;
    StringOptions& strings = o.strings;
    switch (option_letter(argument)) {
    case '-':
        o.selecting = true;
        o.select_name = argument.substr(2, function_name_limit);
        break;
    case 'A': o.append = true; break;
    case 'E': decoding.complete = true; break;
    case 'G': o.quiet = true; break;
    case 'I': decoding.only_8080 = true; break;
    case 'K':
        // Whichever of -K and -N comes second is refused, so each tests the other's flag before
        // setting its own.
        if (strings.no_strings) return OptionsRefusal{messages::k_and_n, {}};
        strings.katakana_strings = true;
        break;
    case 'L': o.list_only = true; break;
    case 'N':
        if (strings.katakana_strings) return OptionsRefusal{messages::k_and_n, {}};
        strings.no_strings = true;
        break;
    case 'O': decoding.origin = parse_hex(std::string_view(argument).substr(2)); break;
    default: break;  // unknown options are ignored
    }
    return std::nullopt;
}

}  // namespace

// Needs at least one argument, the input name. Options are taken in a first pass and the output
// name in a second, because the output mode depends on `append`: in "x.crl out -A" the -A still
// counts.
ParsedOptions parse_options(std::span<const std::string> arguments) {
    Options o;
    o.input_name = arguments[0];
    o.from_standard_input = o.input_name == standard_input_name;
    if (is_option(o.input_name) && !o.from_standard_input) return OptionsRefusal{messages::first_argument_not_file, {}};
    for (const std::string& argument : arguments.subspan(1)) {
        if (!is_option(argument)) continue;
        if (auto refusal = apply_option(o, argument)) return *std::move(refusal);
    }
    for (const std::string& argument : arguments.subspan(1)) {
        if (is_option(argument)) continue;
        if (argument.size() > argument_field_limit) {
            return OptionsRefusal{messages::argument_too_long, argument.substr(0, argument_field_limit)};
        }
        o.output_name = argument;
        o.to_file = true;
        o.output_mode = o.append ? OutputMode::append : OutputMode::create;
        // The first plain argument names the output; later ones are not looked at, whatever their
        // length.
        break;
    }
    return o;
}

char ascii_upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// A character that is no hex digit counts as 0 but still shifts, and the cast keeps the low 16
// bits: "1G0" gives 0x100, "12345" gives 0x2345, empty text 0.
std::uint16_t parse_hex(std::string_view text) {
    std::uint16_t value = 0;
    for (const char c : text) {
        int digit = 0;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        value = static_cast<std::uint16_t>(value * 16 + digit);
    }
    return value;
}

// Only the file's own name is touched: the folders of its path stay as typed.
void normalise_input_name(std::string& name) {
    const std::size_t slash = name.rfind('/');
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t length = name.size() - start;
    // The minimum keeps the loop from reaching back into the folders: "a/xy" has length 2, starts
    // at index 2 and ends as "a/XY.CRL".
    for (std::size_t i = name.size() - std::min<std::size_t>(length, 3); i < name.size(); ++i) {
        name[i] = ascii_upper(name[i]);
    }
    // The length test comes first so that size() - 4 cannot wrap on a short name.
    if (length < 4 || name.compare(name.size() - 4, 4, ".CRL") != 0) name += ".CRL";
}

}  // namespace murke
