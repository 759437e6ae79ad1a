// Arguments, reading the listings, and writing the CRL file so that a failed
// run never leaves half a file or touches an existing one: the bytes go to a
// new file beside the target, which is renamed over it only when complete.
#include "assembler_driver/murke_as.hpp"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <utility>
#include <vector>

#include "assembler/assembler.hpp"
#include "assembler/check.hpp"
#include "platform/new_file.hpp"

namespace murke {

namespace {

namespace fs = std::filesystem;

// File names arrive in UTF-8 on every system (Windows gives the program wide
// arguments, which its start converts); a path made from the bytes alone
// would read them in the ANSI code page there.
fs::path path_of(const std::string& name) { return fs::path(std::u8string(name.begin(), name.end())); }
std::string name_of(const fs::path& path) {
    const std::u8string name = path.u8string();
    return std::string(name.begin(), name.end());
}

constexpr std::string_view usage =
    "Usage: murke-as LISTING... -o OUT.CRL [--check ORIGINAL.CRL]\n"
    "       murke-as LISTING... --check ORIGINAL.CRL\n"
    "Assembles murke listings (FUNCTION ... ENDFUNC blocks, one module each, in\n"
    "order) into one CRL file. A LISTING of - is read from standard input.\n"
    "  -o OUT.CRL            the CRL file to write\n"
    "  --check ORIGINAL.CRL  compare each function with the original's module\n"
    "                        (without -o nothing is written)\n"
    "  --help, -h, -?        this text\n"
    "  --version, -V         the version\n";

constexpr std::string_view version = "murke-as (MURKE-x) " MURKE_VERSION "\n(C) 2026 MURKE-x developers\n";

constexpr std::string_view standard_input = "-";

struct Arguments {
    std::vector<std::string> listings;
    std::optional<std::string> output;
    std::optional<std::string> original;
};

class Failure {
public:
    explicit Failure(std::ostream& errors) : errors_(errors) {}
    int operator()(const std::string& where, const std::string& text) const {
        errors_ << diagnostic_line({Diagnostic::Severity::error, where, 0, text}) << '\n';
        return 1;
    }

private:
    std::ostream& errors_;
};

std::optional<std::string> parse_arguments(std::span<const std::string> arguments, Arguments& a) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& arg = arguments[i];
        if (arg == "-o" || arg == "--check") {
            if (i + 1 == arguments.size()) return arg + " needs a file name";
            std::optional<std::string>& name = arg == "-o" ? a.output : a.original;
            if (name) return arg + " given twice";
            name = arguments[++i];
        } else if (arg.size() > 1 && arg[0] == '-') {
            return "unknown option " + arg + " (see murke-as --help)";
        } else {
            a.listings.push_back(arg);
        }
    }
    if (a.listings.empty()) return "no listing given (see murke-as --help)";
    if (!a.output && !a.original) return "no output file: give -o OUT.CRL, or --check ORIGINAL.CRL";
    if (std::count(a.listings.begin(), a.listings.end(), standard_input) > 1) return "standard input given twice";
    return std::nullopt;
}

bool same_file(const std::string& a, const std::string& b) {
    if (a == standard_input || b == standard_input) return false;
    std::error_code ec;
    const bool equivalent = fs::equivalent(path_of(a), path_of(b), ec);
    // Two files that both exist are told apart by the system; only a name
    // that does not exist yet is compared by its path.
    if (!ec) return equivalent;
    return fs::weakly_canonical(path_of(a), ec) == fs::weakly_canonical(path_of(b), ec) && !ec;
}

// Everything `in` holds, read straight into `text` in large blocks; `expected`
// is the size it is likely to have, so that a file takes one read.
void read_all(std::istream& in, std::string& text, std::size_t expected = 0) {
    constexpr std::size_t block = 65536;
    text.clear();
    std::size_t filled = 0;
    for (;;) {
        text.resize(std::max(text.size(), filled + std::max(block, expected + 1)));
        in.read(text.data() + filled, static_cast<std::streamsize>(text.size() - filled));
        filled += static_cast<std::size_t>(in.gcount());
        if (!in) break;
        expected = 2 * filled;
    }
    text.resize(filled);
}

// Opens the file `name` for reading into `in`, or says why it cannot.
std::optional<std::string> open_file(const std::string& name, std::ifstream& in) {
    std::error_code ec;
    if (fs::is_directory(path_of(name), ec)) return "is a directory";
    in.open(path_of(name), std::ios::binary);
    if (!in) return "cannot open it";
    return std::nullopt;
}

std::optional<std::string> read_file(const std::string& name, std::istream& input, std::string& text) {
    if (name == standard_input) {
        read_all(input, text);
        return input.bad() ? std::optional<std::string>("cannot read standard input") : std::nullopt;
    }
    std::ifstream in;
    if (const auto problem = open_file(name, in)) return problem;
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path_of(name), ec);
    read_all(in, text, ec ? 0 : static_cast<std::size_t>(size));
    if (in.bad()) return "cannot read it";
    return std::nullopt;
}

// Assembles the listing `name`, read in pieces as it goes.
std::optional<std::string> add_listing(const std::string& name, std::istream& input, Assembler& assembler) {
    if (name == standard_input) {
        ListingLines lines(input);
        assembler.add_listing("<stdin>", lines);
        return lines.failed() ? std::optional<std::string>("cannot read standard input") : std::nullopt;
    }
    std::ifstream in;
    if (const auto problem = open_file(name, in)) return problem;
    ListingLines lines(in);
    assembler.add_listing(name, lines);
    if (lines.failed()) return "cannot read it";
    return std::nullopt;
}

bool write_bytes(const fs::path& path, const std::vector<std::uint8_t>& bytes, std::ios::openmode mode) {
    std::ofstream out(path, std::ios::binary | mode);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return !out.fail();
}

// Writes `bytes` to a new file beside `target` and renames it over the
// target. A target that is no regular file (a device, a pipe) is written
// directly; a symbolic link is followed, so the file it leads to is replaced.
std::optional<std::string> write_output(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    std::error_code ec;
    fs::path target = path_of(name);
    if (fs::is_symlink(target, ec)) target = fs::weakly_canonical(target, ec);
    const fs::file_status status = fs::status(target, ec);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        if (fs::is_directory(status)) return "is a directory";
        return write_bytes(target, bytes, std::ios::out) ? std::nullopt : std::optional<std::string>("cannot write it");
    }
    // The temporary is made only under a name that nothing holds yet, so
    // that a link placed beside the target is never written through.
    fs::path temporary;
    for (int n = 0;; ++n) {
        temporary = target;
        temporary += ".murke-as-" + std::to_string(n);
        const NewFile made = write_new_file(name_of(temporary), bytes);
        if (made == NewFile::written) break;
        if (made == NewFile::failed) return "cannot write " + name_of(temporary);
        if (n == 999) return "cannot find a free name for the temporary file beside it";
    }
    if (fs::exists(status)) fs::permissions(temporary, status.permissions(), ec);
    fs::rename(temporary, target, ec);
    if (ec) {
        fs::remove(temporary, ec);
        return "cannot replace it: " + ec.message();
    }
    return std::nullopt;
}

}  // namespace

int run_murke_as(std::span<const std::string> arguments, AssemblerStreams streams) {
    const Failure fail(streams.errors);
    if (!arguments.empty()) {
        const std::string& first = arguments[0];
        if (first == "--help" || first == "-h" || first == "-?") {
            streams.output << usage;
            return streams.output.flush() ? 0 : 1;
        }
        if (first == "--version" || first == "-V") {
            streams.output << version;
            return streams.output.flush() ? 0 : 1;
        }
    }
    Arguments a;
    if (const auto problem = parse_arguments(arguments, a)) return fail({}, *problem);
    for (const std::string& listing : a.listings) {
        if (a.output && same_file(*a.output, listing)) return fail(*a.output, "the output is one of the listings");
    }
    if (a.output && a.original && same_file(*a.output, *a.original)) {
        return fail(*a.output, "the output is the original to check against");
    }

    // The listings are assembled as they are read; their messages wait for
    // the end, so that a listing that cannot be read is the only message.
    // Only --check names the line of a difference.
    Assembler assembler(a.original.has_value());
    for (const std::string& listing : a.listings) {
        if (const auto problem = add_listing(listing, streams.input, assembler)) {
            return fail(listing == standard_input ? "<stdin>" : listing, *problem);
        }
    }
    std::string original;
    if (a.original) {
        if (const auto problem = read_file(*a.original, streams.input, original)) return fail(*a.original, *problem);
    }

    const Assembly assembly = std::move(assembler).finish();
    for (const Diagnostic& d : assembly.diagnostics) streams.errors << diagnostic_line(d) << '\n';
    if (has_errors(assembly)) return 1;
    if (a.output) {
        if (const auto problem = write_output(*a.output, assembly.file)) return fail(*a.output, *problem);
    }
    if (!a.original) return 0;
    const std::vector<std::uint8_t> original_bytes(original.begin(), original.end());
    const CheckReport report = check_against(assembly.functions, original_bytes);
    for (const std::string& line : report.lines) streams.output << line << '\n';
    streams.output.flush();
    return report.all_same && streams.output ? 0 : 1;
}

}  // namespace murke
