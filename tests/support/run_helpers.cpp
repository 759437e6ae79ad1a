#include "support/run_helpers.hpp"

#include "driver/start_up.hpp"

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

std::string listing_of(const ModuleSpec& module, const std::vector<std::string>& options) {
    FakePlatform platform;
    const Bytes file = build_crl({{"F", module}});
    platform.files["T.CRL"] = std::string(file.begin(), file.end());
    std::vector<std::string> arguments = {"T.CRL"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    const RunResult result = run_in_process(platform, arguments);
    std::string text = without_banner(result.console);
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
