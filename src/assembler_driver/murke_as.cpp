// Arguments, reading the listings, and writing the CRL file so that a failed
// run never leaves half a file or touches an existing one: the bytes go to a
// new file beside the target, which is renamed over it only when complete.
#include "assembler_driver/murke_as.hpp"

#include <algorithm>
#include <memory>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "assembler/assembler.hpp"
#include "assembler/check.hpp"
#include "crl/function_module.hpp"
#include "platform/file_names.hpp"
#include "platform/new_file.hpp"

namespace murke {

namespace {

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
    explicit Failure(TextOutput& errors) : errors_(errors) {}
    int operator()(const std::string& where, const std::string& text) const {
        errors_.write(diagnostic_line({Diagnostic::Severity::error, where, 0, text}) + '\n');
        errors_.flush();
        return 1;
    }

private:
    TextOutput& errors_;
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
    // Two files that both exist are told apart by the system; only a name
    // that does not exist yet is compared as it stands.
    const std::optional<FileIdentity> identity_a = file_identity(a);
    const std::optional<FileIdentity> identity_b = file_identity(b);
    if (identity_a && identity_b) return *identity_a == *identity_b;
    return a == b;
}

// The original to check against, read as far as a CRL file can address:
// the loader reaches nothing behind that, and a file or a stream without end
// is not read on. False when a read failed.
bool read_reach(ByteSource& in, std::vector<std::uint8_t>& bytes) {
    bytes.resize(crl_file_reach);
    const ReadResult got = in.read(bytes);
    bytes.resize(got.count);
    return !got.failed;
}

// Opens the file `name` for reading into `in`, or says why it cannot.
std::optional<std::string> open_file(const std::string& name, std::unique_ptr<ByteSource>& in) {
    if (file_kind(name) == FileKind::directory) return "is a directory";
    in = open_byte_source(name);
    if (!in) return "cannot open it";
    return std::nullopt;
}

std::optional<std::string> read_file(const std::string& name, ByteSource& input, std::vector<std::uint8_t>& bytes) {
    if (name == standard_input) {
        return read_reach(input, bytes) ? std::nullopt : std::optional<std::string>("cannot read standard input");
    }
    std::unique_ptr<ByteSource> in;
    if (const auto problem = open_file(name, in)) return problem;
    if (!read_reach(*in, bytes)) return "cannot read it";
    return std::nullopt;
}

// Assembles the listing `name`, read in pieces as it goes.
std::optional<std::string> add_listing(const std::string& name, ByteSource& input, Assembler& assembler) {
    if (name == standard_input) {
        ListingLines lines(input);
        assembler.add_listing("<stdin>", lines);
        return lines.failed() ? std::optional<std::string>("cannot read standard input") : std::nullopt;
    }
    std::unique_ptr<ByteSource> in;
    if (const auto problem = open_file(name, in)) return problem;
    ListingLines lines(*in);
    assembler.add_listing(name, lines);
    if (lines.failed()) return "cannot read it";
    return std::nullopt;
}

// Writes `bytes` to a new file beside `target` and renames it over the
// target. A target that is no regular file (a device, a pipe) is written
// directly; a symbolic link is followed, so the file it leads to is replaced.
std::optional<std::string> write_output(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const std::string target = link_end(name);
    const FileKind kind = file_kind(target);
    if (kind == FileKind::directory) return "is a directory";
    if (kind == FileKind::other) {
        return write_existing_file(target, bytes) ? std::nullopt : std::optional<std::string>("cannot write it");
    }
    // The temporary is made only under a name that nothing holds yet, so
    // that a link placed beside the target is never written through.
    std::string temporary;
    for (int n = 0;; ++n) {
        temporary = target + ".murke-as-" + std::to_string(n);
        const NewFile made = write_new_file(temporary, bytes);
        if (made == NewFile::written) break;
        if (made == NewFile::failed) return "cannot write " + temporary;
        if (n == 999) return "cannot find a free name for the temporary file beside it";
    }
    if (const auto why = replace_file(temporary, target)) return "cannot replace it: " + *why;
    return std::nullopt;
}

int assemble_and_check(std::span<const std::string> arguments, AssemblerStreams streams) {
    const Failure fail(streams.errors);
    if (!arguments.empty()) {
        const std::string& first = arguments[0];
        if (first == "--help" || first == "-h" || first == "-?") {
            streams.output.write(usage);
            return streams.output.flush() ? 0 : 1;
        }
        if (first == "--version" || first == "-V") {
            streams.output.write(version);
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
    std::vector<std::uint8_t> original;
    if (a.original) {
        if (const auto problem = read_file(*a.original, streams.input, original)) return fail(*a.original, *problem);
    }

    const Assembly assembly = std::move(assembler).finish();
    for (const Diagnostic& d : assembly.diagnostics) streams.errors.write(diagnostic_line(d) + '\n');
    streams.errors.flush();
    if (has_errors(assembly)) return 1;
    if (a.output) {
        if (const auto problem = write_output(*a.output, assembly.file)) return fail(*a.output, *problem);
    }
    if (!a.original) return 0;
    const CheckReport report = check_against(assembly.functions, original);
    for (const std::string& line : report.lines) streams.output.write(line + '\n');
    const bool written = streams.output.flush();
    return report.all_same && written ? 0 : 1;
}

}  // namespace

// A listing line is held whole, however long: one without end (a device, a
// stream that sends no line feed) ends the run here when memory runs out.
int run_murke_as(std::span<const std::string> arguments, AssemblerStreams streams) {
    try {
        return assemble_and_check(arguments, streams);
    } catch (const std::bad_alloc&) {
        return Failure(streams.errors)({}, "out of memory");
    }
}

}  // namespace murke
