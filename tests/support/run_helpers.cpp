#include "support/run_helpers.hpp"

#include <gtest/gtest.h>

#include "driver/start_up.hpp"
#include "murke/crl_file.hpp"

namespace murke::test {

RunResult run_in_process(FakePlatform& platform, const std::vector<std::string>& arguments) {
    const int status = run_murke(platform, arguments);
    return {status, platform.console};
}

std::string without_banner(const std::string& console) {
    const std::string credit_end = "developers\n\n";
    const auto at = console.find(credit_end);
    return at == std::string::npos ? console : console.substr(at + credit_end.size());
}

namespace {

// The lines of a function's listing between its header and its ENDFUNC.
std::string function_lines(const std::string& text) {
    // Drop the FUNCTION, size and EXTERNAL lines and the closing ENDFUNC.
    std::size_t start = 0;
    while (text.compare(start, 10, "\tFUNCTION\t") == 0 || text.compare(start, 7, "\t;size ") == 0 ||
           text.compare(start, 10, "\tEXTERNAL\t") == 0) {
        start = text.find('\n', start) + 1;
    }
    const std::string end = "\tENDFUNC\n";
    if (text.size() < end.size() || text.compare(text.size() - end.size(), end.size(), end) != 0) {
        return "(no ENDFUNC) " + text;
    }
    return text.substr(start, text.size() - end.size() - start);
}

}  // namespace

std::string listing_of(const ModuleSpec& module, const std::vector<std::string>& options) {
    FakePlatform platform;
    const Bytes file = build_crl({{"F", module}});
    platform.files["T.CRL"] = std::string(file.begin(), file.end());
    std::vector<std::string> arguments = {"T.CRL"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    const RunResult result = run_in_process(platform, arguments);
    return function_lines(without_banner(result.console));
}

std::string library_listing_of(const ModuleSpec& module, const std::vector<std::string>& options) {
    ListingOptions listing;
    for (const std::string& option : options) {
        if (option == "-I") {
            listing.decode.only_8080 = true;
        } else if (option == "-N") {
            listing.strings.no_strings = true;
        } else if (option == "-K") {
            listing.strings.katakana_strings = true;
        } else if (option.rfind("-O", 0) == 0) {
            listing.decode.origin = static_cast<std::uint16_t>(std::stoul("0" + option.substr(2), nullptr, 16));
        } else {
            ADD_FAILURE() << "no library option for " << option;
        }
    }
    const auto file = CrlFile::read(build_crl({{"F", module}}));
    if (!file) return "(broken directory)";
    const auto loaded = file->load(file->functions().at(0));
    if (const auto* error = std::get_if<LoadError>(&loaded)) return "(" + std::string(to_string(*error)) + ")";
    StringSink sink;
    std::get<Function>(loaded).print_listing(sink, listing);
    return function_lines(sink.text);
}

std::string listing_of(const Bytes& code, const std::vector<std::string>& options) {
    return listing_of(ModuleSpec{.code = code}, options);
}

ProcessResult run_binary(const std::vector<std::string>& arguments, const std::string& directory,
                         const std::string& locale, const std::function<void()>& prepare) {
    std::vector<std::string> command = {MURKE_BINARY};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return run_program(command, directory, locale, prepare);
}

}  // namespace murke::test
