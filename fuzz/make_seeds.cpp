// Writes the seed corpus of the fuzzers into three folders: into the first the
// sample file and a few builder files under several option sets, into the
// second the benchmark's files (the largest functions, modules up to the end
// of 64 KiB) under a few, each file also cut short; into the third, for the
// assembler, the listings of the builder files, with and without -E, and a
// listing as a person edits it.
#include <cstddef>
#include <cstdio>
#include <fstream>
#include <string>
#include <variant>
#include <vector>

#include "bench_files.hpp"
#include "murke/murke.hpp"
#include "fuzz_input.hpp"
#include "support/crl_builder.hpp"
#include "support/sample_crl.hpp"

namespace {

using murke::test::Bytes;
using murke::test::every_byte;

Bytes opcode_file() {
    using murke::test::build_crl;
    return build_crl({{"F", {.code = every_byte({}, {0x05, 0x12})}},
                      {"CB", {.code = every_byte({0xCB}, {})}},
                      {"ED", {.code = every_byte({0xED}, {0x05, 0x12})}},
                      {"DD", {.code = every_byte({0xDD}, {0x05, 0x12})}},
                      {"FDCB", {.code = every_byte({0xFD, 0xCB, 0xFE}, {})}}});
}

Bytes string_file() {
    Bytes code = murke::test::with_jump_table(1, {0xCD, 0x03, 0x00, 0xC9});
    for (const std::string& text : {std::string("Hello, world\r\n"), std::string("'quoted' \"text\" here")}) {
        code.insert(code.end(), text.begin(), text.end());
        code.push_back(0x00);
    }
    code.insert(code.end(), {0xC3, 0x09, 0x00, 0xC9, 0xB1, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6, 0xB7, 0xB8, 0xB9, 0x00});
    return murke::test::build_crl({{"MAIN", {.needed = {"PUTS"}, .code = code, .relocations = {4, 0x24}}}});
}

// Refuses an input longer than a run takes: libFuzzer would cut it short.
bool write_seed(const std::string& folder, std::size_t number, const Bytes& input) {
    if (input.size() > murke::fuzz::max_input_size) {
        std::fprintf(stderr, "fuzz_seeds: seed %zu has %zu bytes, more than %zu\n", number, input.size(),
                     murke::fuzz::max_input_size);
        return false;
    }
    char name[32];
    std::snprintf(name, sizeof name, "/seed-%03zu", number);
    const std::string path = folder + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size()));
    if (out.flush()) return true;
    std::fprintf(stderr, "fuzz_seeds: cannot write %s\n", path.c_str());
    return false;
}

Bytes cut_to_two_thirds(Bytes file) {
    file.resize(file.size() * 2 / 3);
    return file;
}

std::vector<Bytes> builder_seeds() {
    using namespace murke::fuzz;
    std::vector<Bytes> seeds;
    for (const Bytes& file : {murke::test::sample_crl(), opcode_file(), string_file()}) {
        seeds.push_back(fuzz_input(0, 0, 0, 0, file));
        seeds.push_back(fuzz_input(option_file | option_quiet, 0, 0, 0, file));
        seeds.push_back(fuzz_input(option_8080, 0, 0, 0, file));
        seeds.push_back(fuzz_input(option_no_strings | option_select, 0, 0, 0, file));
        seeds.push_back(fuzz_input(option_katakana | option_file | option_append, 1, 0, 0, file));
        seeds.push_back(fuzz_input(option_list, byte1_origin, 0x80, 0x00, file));
        seeds.push_back(fuzz_input(option_file, byte1_complete, 0, 0, file));
        seeds.push_back(fuzz_input(option_8080 | option_katakana, byte1_complete | byte1_origin, 0x80, 0x00, file));
        seeds.push_back(fuzz_input(option_file, 0, 0, 0x84, file));
        seeds.push_back(fuzz_input(0, 0, 1, 0x32, file));
        seeds.push_back(fuzz_input(0, 0, 0, 0x43, file));
        seeds.push_back(fuzz_input(0, 0, 0, 0, cut_to_two_thirds(file)));
    }
    return seeds;
}

// A run on one of these takes long, so they get fewer option sets: the
// console, a file, -I -N with an origin, and little memory.
std::vector<Bytes> bench_seeds() {
    using namespace murke::fuzz;
    std::vector<Bytes> seeds;
    for (const murke::bench::BenchFile& bench : murke::bench::bench_files()) {
        const Bytes file = murke::test::build_crl(bench.functions);
        seeds.push_back(fuzz_input(0, 0, 0, 0, file));
        seeds.push_back(fuzz_input(option_file | option_quiet, 0, 0, 0, file));
        seeds.push_back(fuzz_input(option_8080 | option_no_strings, byte1_origin, 0x80, 0x00, file));
        seeds.push_back(fuzz_input(0, byte1_complete, 0, 0, file));
        seeds.push_back(fuzz_input(option_file, 0, 0, 0x43, file));
        seeds.push_back(fuzz_input(0, 0, 0, 0, cut_to_two_thirds(file)));
    }
    return seeds;
}

// Every function of `file` listed through the library.
Bytes listing_of(const Bytes& file, bool complete) {
    murke::StringSink sink;
    const auto crl = murke::CrlFile::read(file);
    if (!crl) return {};
    murke::ListingOptions options;
    options.decode.complete = complete;
    for (const murke::DirectoryEntry& entry : crl->functions()) {
        auto loaded = crl->load(entry);
        if (auto* function = std::get_if<murke::Function>(&loaded)) function->print_listing(sink, options);
    }
    return Bytes(sink.text.begin(), sink.text.end());
}

const char* const edited_listing =
    "  function  main\n"
    "\texternal printf\n"
    "count equ 10+0AH-1010B\n"
    "@top?_1:  ld  a , count  ; twelve\n"
    "Back: EQU @TOP?_1+2\n"
    "  jr nz,back\n"
    "  ld hl,(printf+1)\n"
    "  ld (ix-3),a\n"
    "  djnz $-4\n"
    "  db 'don''t',0DH,0AH,''quoted',0\n"
    "  dw back-$,printf\n"
    "  endfunc\n\x1A";

std::vector<Bytes> listing_seeds() {
    std::vector<Bytes> seeds;
    for (const Bytes& file : {murke::test::sample_crl(), opcode_file(), string_file()}) {
        for (const bool complete : {false, true}) seeds.push_back(listing_of(file, complete));
    }
    const std::string edited = edited_listing;
    seeds.push_back(Bytes(edited.begin(), edited.end()));
    return seeds;
}

bool write_seeds(const std::string& folder, const std::vector<Bytes>& seeds) {
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        if (!write_seed(folder, i, seeds[i])) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: fuzz_seeds FOLDER LARGE_FOLDER LISTING_FOLDER\n");
        return 2;
    }
    const std::vector<Bytes> builder = builder_seeds();
    const std::vector<Bytes> bench = bench_seeds();
    const std::vector<Bytes> listings = listing_seeds();
    if (!write_seeds(argv[1], builder) || !write_seeds(argv[2], bench) || !write_seeds(argv[3], listings)) return 1;
    std::printf("%zu seeds, %zu large seeds, %zu listings\n", builder.size(), bench.size(), listings.size());
    return 0;
}
