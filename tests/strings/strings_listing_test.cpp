// Strings in whole listings: a function in the shape the compiler writes, and
// the real libraries and programs of the corpus when it is present.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "support/corpus.hpp"
#include "support/run_helpers.hpp"

namespace murke::test {
namespace {

Bytes joined(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

std::string whole_listing(const std::string& name, const std::string& file, const std::vector<std::string>& options) {
    FakePlatform platform;
    platform.files[name] = file;
    std::vector<std::string> arguments = {name};
    arguments.insert(arguments.end(), options.begin(), options.end());
    const RunResult result = run_in_process(platform, arguments);
    EXPECT_EQ(result.status, 0) << name;
    return without_banner(result.console);
}

// Prints three messages through PRINTF, the first behind a jump around it,
// the other two behind the final RET, each reached through its own label.
// Z0001 is PRINTF's jump-table slot, named in the calls and never defined.
TEST(StringListing, FunctionWithSeveralStrings) {
    ModuleSpec module;
    module.needed = {"PRINTF"};
    module.code = joined({
        {0xC3, 0x06, 0x00, 0xC3, 0x00, 0x00},              // jump table
        {0x21, 0x11, 0x00, 0xE5, 0xCD, 0x03, 0x00, 0xD1},  // 6: LD HL,usage; PUSH HL; CALL PRINTF; POP DE
        {0xC3, 0x2C, 0x00},                                // 14: JP 44
        text_bytes("usage: copy source target"), {0x0A, 0x00},  // 17
        {0x21, 0x3D, 0x00, 0xE5, 0xCD, 0x03, 0x00, 0xD1},  // 44: LD HL,cannot; ...
        {0x21, 0x50, 0x00, 0xE5, 0xCD, 0x03, 0x00, 0xD1},  // 52: LD HL,copied; ...
        {0xC9},                                            // 60
        text_bytes("cannot access %s"), {0x0D, 0x0A, 0x00},  // 61
        text_bytes("%d files copied"), {0x0A, 0x00},       // 80
    });
    module.relocations = {7, 11, 15, 45, 49, 53, 57};
    const Bytes file = build_crl({{"COPY", module}});
    EXPECT_EQ(whole_listing("COPY.CRL", std::string(file.begin(), file.end()), {}),
              "\tFUNCTION\tCOPY\n"
              "\t;size 97\n"
              "\tEXTERNAL\tPRINTF\n"
              "\tLD\tHL,Z0000\n"
              "\tPUSH\tHL\n"
              "\tCALL\tPRINTF\n"
              "\tPOP\tDE\n"
              "\tJP\tZ0002\n"
              "Z0000:\tDB\t'usage: copy source target',0AH\n"
              "\tDB\t0\n"
              "Z0002:\tLD\tHL,Z0003\n"
              "\tPUSH\tHL\n"
              "\tCALL\tPRINTF\n"
              "\tPOP\tDE\n"
              "\tLD\tHL,Z0004\n"
              "\tPUSH\tHL\n"
              "\tCALL\tPRINTF\n"
              "\tPOP\tDE\n"
              "\tRET\n"
              "Z0003:\tDB\t'cannot access %s',0DH,0AH\n"
              "\tDB\t0\n"
              "Z0004:\tDB\t'%d files copied',0AH\n"
              "\tDB\t0\n"
              "\tENDFUNC\n");
}

bool is_hex_item(std::string_view item) {
    if (item.size() < 3 || item.size() > 4 || item.front() != '0' || item.back() != 'H') return false;
    return std::all_of(item.begin() + 1, item.end() - 1,
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); });
}

// What is wrong with the items of one DB line of a string, or "" when they
// are a comma-separated list of quoted runs and hexadecimal bytes. Only the
// first line of a string may start with a single quote in quotes ('').
std::string string_line_fault(std::string_view items, bool first_line) {
    std::size_t pos = 0;
    const bool leading_quote = first_line && items.substr(0, 2) == "''";
    for (bool first_item = true;; first_item = false) {
        if (pos == items.size()) return "ends in a comma";
        if (items[pos] == '\'') {
            const std::size_t open = first_item && leading_quote ? pos + 1 : pos;
            const std::size_t close = items.find('\'', open + 1);
            if (close == std::string_view::npos) return "unbalanced quote";
            if (close == open + 1 && open == pos) return "empty quotes";
            pos = close + 1;
        } else {
            const std::size_t end = std::min(items.find(',', pos), items.size());
            if (!is_hex_item(items.substr(pos, end - pos))) return "bad item";
            pos = end;
        }
        if (pos == items.size()) return "";
        if (items[pos] != ',') return "text behind a closing quote";
        ++pos;
    }
}

// The lines of a listing that belong to strings: a DB line with a quoted run
// and the DB lines without a label that continue it, up to the terminator
// line "\tDB\t0" or the first line of another kind.
struct StringLines {
    std::size_t count = 0;
    std::vector<std::string> faults;
};

StringLines check_string_lines(const std::string& listing) {
    StringLines result;
    bool in_string = false;
    std::istringstream in(listing);
    for (std::string line; std::getline(in, line);) {
        std::string_view rest = line;
        const bool labelled = rest.size() >= 6 && rest[0] == 'Z' && rest[5] == ':';
        if (labelled) rest.remove_prefix(6);
        if (rest.substr(0, 4) != "\tDB\t") {
            in_string = false;
            continue;
        }
        const std::string_view items = rest.substr(4);
        const bool first_line = !in_string || labelled;
        in_string = items != "0" && (!first_line || items.find('\'') != std::string_view::npos);
        if (!in_string) continue;
        ++result.count;
        const std::string fault = string_line_fault(items, first_line);
        if (!fault.empty()) result.faults.push_back(fault + ": " + line);
    }
    return result;
}

TEST(StringListing, CorpusStringsAreWellFormed) {
    const std::vector<std::string> files = corpus_files();
    if (files.empty()) GTEST_SKIP() << corpus_skip_reason();
    for (const std::vector<std::string>& options : {std::vector<std::string>{}, std::vector<std::string>{"-K"}}) {
        std::size_t strings = 0;
        for (const std::string& path : files) {
            std::ifstream in(path, std::ios::binary);
            const std::string file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            const StringLines lines =
                check_string_lines(whole_listing(std::filesystem::path(path).filename().string(), file, options));
            strings += lines.count;
            for (const std::string& fault : lines.faults) ADD_FAILURE() << path << ": " << fault;
        }
        EXPECT_GT(strings, 100u) << "string lines found, options: " << options.size();
    }
}

}  // namespace
}  // namespace murke::test
