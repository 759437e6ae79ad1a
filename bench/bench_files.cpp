// The benchmark's CRL files: a typical library and the worst cases for
// labels and for size that the file format and the loader allow.
#include "bench_files.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "code_writer.hpp"
#include "z80/runtime_routines.hpp"

namespace murke::bench {

namespace {

using test::FunctionSpec;
using test::ModuleSpec;

// The limits of the file format and of the loader with its full code buffer.
constexpr std::size_t max_code_length = 5868;
constexpr std::size_t max_relocations = 2000;
constexpr std::size_t first_module = 0x205;
constexpr std::uint16_t origin = 0x0100;

constexpr std::uint8_t op_jp = 0xC3;
constexpr std::uint8_t op_call = 0xCD;
constexpr std::uint8_t op_ret = 0xC9;
constexpr std::uint8_t op_ld_hl = 0x21;

const std::vector<std::string> library_names = {
    "MAIN",    "INIT",     "GETLINE", "PUTLINE",  "PARSE",   "LOOKUP",  "INSTALL", "HASH",
    "STRSAVE", "ERROR",    "WARN",    "EXPR",     "TERM",    "FACTOR",  "NEXTTOK", "SKIPWS",
    "ISDIGIT", "ISALPHA",  "TOUPPER", "ATOI",     "ITOA",    "REVERSE", "SWAP",    "QSORT",
    "BSEARCH", "MEMCPY",   "MEMSET",  "STRCMP",   "STRNCPY", "STRCAT",  "OPENOUT", "CLOSEOUT",
    "EMIT",    "EMITW",    "FLUSH",   "READREC",  "WRITEREC", "ALLOC",  "RELEASE", "PUSHVAL",
    "POPVAL",  "PEEKVAL",  "DUMP",    "HEXOUT",   "DECOUT",  "OCTOUT",  "NEWLINE", "TAB"};

const std::vector<std::string> run_time_library = {
    "PRINTF", "FPRINTF", "PUTS", "PUTCHAR", "GETCHAR", "FOPEN", "FCLOSE", "GETC",
    "PUTC",   "MALLOC",  "FREE", "EXIT",    "STRLEN",  "STRCPY", "SPRINTF", "SCANF"};

const std::vector<std::string_view> texts = {
    "Hello, world\n",
    "usage: %s [-v] file\n",
    "cannot open %s\r\n",
    "Out of memory\n",
    "%d bytes free\n",
    "Press any key to continue",
    "error in line %d: %s\n",
    "The quick brown fox jumps over the lazy dog",
    "Symbol table full\n",
    "Unexpected end of file\n",
    "Done.\r\n",
    "Writing output file %s\n"};

std::uint16_t word(std::size_t value) { return static_cast<std::uint16_t>(value); }

void put_text(CodeWriter& w, std::string_view text) {
    w.code.insert(w.code.end(), text.begin(), text.end());
    w.code.push_back(0);
}

// A call into the run-time package with the inline operands its form takes.
void put_runtime_call(CodeWriter& w, Rng& rng) {
    const RuntimeRoutine& routine = runtime_routine_table[random_below(rng, runtime_routine_table.size())];
    put_bytes(w, {op_call});
    put_word(w, word(origin + routine.offset));
    if (routine.form == RuntimeForm::InlineWord) put_word(w, word(0x10000 - 2 * (1 + random_below(rng, 8))));
    if (routine.form == RuntimeForm::InlineByte) put_bytes(w, {static_cast<std::uint8_t>(2 * random_below(rng, 8))});
}

// A small compiled function: jump table for its needed functions, calls
// through it and into the run-time package, local jumps, a counted loop,
// straight-line code, a return and its string literals.
ModuleSpec library_function(Rng& rng, std::size_t self) {
    ModuleSpec m;
    const std::size_t needed = random_below(rng, 7) == 0 ? 0 : 1 + random_below(rng, 4);
    while (m.needed.size() < needed) {
        const std::size_t k = random_below(rng, library_names.size() + run_time_library.size());
        if (k == self) continue;
        const std::string& name = k < library_names.size() ? library_names[k] : run_time_library[k - library_names.size()];
        bool known = false;
        for (const std::string& n : m.needed) known = known || n == name;
        if (!known) m.needed.push_back(name);
    }
    CodeWriter w;
    if (needed > 0) {
        // The table's own jump goes past it; the builder stores its entry.
        put_bytes(w, {op_jp});
        put_word(w, word(3 * needed + 3));
        for (std::size_t k = 0; k < needed; ++k) put_bytes(w, {op_jp, 0x00, 0x00});
    }
    std::size_t length = 40 + random_below(rng, 160);
    if (random_below(rng, 4) == 0) length += random_below(rng, 500);
    std::vector<std::uint16_t> starts;
    std::vector<std::uint16_t> jump_words;
    std::vector<std::pair<std::uint16_t, std::string_view>> string_words;

    if (random_below(rng, 2) == 0) {
        put_bytes(w, {op_call});
        put_word(w, word(origin + runtime_routine_table.back().offset));  // arghak
    }
    put_bytes(w, {0xC5});  // PUSH BC
    while (w.code.size() < length) {
        starts.push_back(here(w));
        const std::size_t kind = random_below(rng, 100);
        if (kind < 25 && needed > 0) {
            if (random_below(rng, 2) == 0) {
                const std::string_view text = texts[random_below(rng, texts.size())];
                string_words.emplace_back(put_relocated(w, op_ld_hl, 0), text);
            } else {
                put_bytes(w, {op_ld_hl});
                put_word(w, word(random_below(rng, 0x200)));
            }
            put_bytes(w, {0xE5});  // PUSH HL
            put_relocated(w, op_call, word(3 * (1 + random_below(rng, needed))));
            put_bytes(w, {0xD1});  // POP DE
        } else if (kind < 40) {
            put_runtime_call(w, rng);
        } else if (kind < 55) {
            const auto op = static_cast<std::uint8_t>(0xC2 + 8 * random_below(rng, 4));  // JP NZ/Z/NC/C
            jump_words.push_back(put_relocated(w, op, 0));
        } else if (kind < 60) {
            jump_words.push_back(put_relocated(w, op_jp, 0));
        } else if (kind < 70) {
            const std::size_t body = 1 + random_below(rng, 5);
            put_bytes(w, {0x06, static_cast<std::uint8_t>(1 + random_below(rng, 40))});  // LD B,n
            for (std::size_t i = 0; i < body; ++i) put_one_byte_filler(w, rng);
            put_bytes(w, {0x10, static_cast<std::uint8_t>(0x100 - body - 2)});  // DJNZ back
        } else {
            for (std::size_t i = 1 + random_below(rng, 4); i > 0; --i) put_filler(w, rng);
        }
    }
    starts.push_back(here(w));
    put_bytes(w, {0xC1, op_ret});  // POP BC, RET
    for (const std::uint16_t at : jump_words) patch_word(w, at, starts[random_below(rng, starts.size())]);
    for (const auto& [at, text] : string_words) {
        patch_word(w, at, here(w));
        put_text(w, text);
    }
    m.code = std::move(w.code);
    m.relocations = std::move(w.relocations);
    return m;
}

// Code at the size limit made of three-byte instructions, every one with a
// relocated word; the targets are all the instruction starts, in an order
// spread over the code. With `relocated` false the same code has no entries.
ModuleSpec label_function(std::size_t seed, bool relocated) {
    Rng rng{seed};
    CodeWriter w;
    const std::size_t count = std::min(max_code_length / 3, max_relocations);
    for (std::size_t i = 0; i < count; ++i) {
        const auto target = word(3 * ((i * 997 + seed * 131) % count));
        const bool routine_address = find_runtime_routine(word(target - origin)).has_value();
        std::uint8_t op = 0;
        switch (random_below(rng, 10)) {
        case 0: op = op_jp; break;
        case 1: op = op_call; break;
        case 2: op = static_cast<std::uint8_t>(0xC2 + 8 * random_below(rng, 8)); break;  // JP cc
        case 3: op = static_cast<std::uint8_t>(0xC4 + 8 * random_below(rng, 8)); break;  // CALL cc
        default: break;
        }
        // Without its entry a call or jump to a run-time routine's address
        // would take inline operands and the two listings would part ways.
        if (op == 0 || routine_address) {
            constexpr std::array<std::uint8_t, 8> loads = {0x01, 0x11, 0x21, 0x31, 0x22, 0x2A, 0x32, 0x3A};
            op = loads[random_below(rng, loads.size())];
        }
        put_relocated(w, op, target);
    }
    ModuleSpec m;
    m.code = std::move(w.code);
    if (relocated) m.relocations = std::move(w.relocations);
    return m;
}

// Straight-line code of `length` bytes without relocated words, with the
// occasional return (some followed by a string) and far jump.
ModuleSpec size_function(Rng& rng, std::size_t length) {
    CodeWriter w;
    while (w.code.size() + 4 <= length) {
        const std::size_t kind = random_below(rng, 100);
        if (kind == 0) {
            put_bytes(w, {op_ret});
            const std::string_view text = texts[random_below(rng, texts.size())];
            if (random_below(rng, 2) == 0 && w.code.size() + text.size() + 5 <= length) put_text(w, text);
        } else if (kind == 1) {
            put_bytes(w, {op_jp});
            put_word(w, word(0x1000 + random_below(rng, 0xE000)));
        } else {
            put_filler(w, rng);
        }
    }
    while (w.code.size() < length) put_one_byte_filler(w, rng);
    ModuleSpec m;
    m.code = std::move(w.code);
    return m;
}

std::string numbered(std::string_view stem, std::size_t n) {
    char text[16];
    std::snprintf(text, sizeof text, "%02zu", n);
    return std::string(stem) + text;
}

// The bytes a module takes in the file.
std::size_t module_size(const ModuleSpec& m) { return test::module_bytes(m).size(); }

}  // namespace

BenchFile typical_library() {
    Rng rng{0x4D55524Bu};
    BenchFile f{"TYPICAL.CRL", "typical.bin", {}};
    for (std::size_t i = 0; i < library_names.size(); ++i) {
        f.functions.push_back({library_names[i], library_function(rng, i)});
    }
    return f;
}

BenchFile label_worst_case(bool relocated) {
    BenchFile f{relocated ? "LABELS.CRL" : "NORELOC.CRL", relocated ? "labels.bin" : "", {}};
    std::size_t used = first_module;
    for (std::size_t i = 1;; ++i) {
        // The entries decide how many fit: the same count in both files.
        const ModuleSpec sized = label_function(i, true);
        if (used + module_size(sized) > max_file_size) break;
        used += module_size(sized);
        f.functions.push_back({numbered("LABELS", i), label_function(i, relocated)});
    }
    return f;
}

BenchFile size_worst_case() {
    Rng rng{0x53495A45u};
    BenchFile f{"SIZE.CRL", "size.bin", {}};
    const std::size_t overhead = module_size(ModuleSpec{.code = {}});
    std::size_t used = first_module;
    for (std::size_t i = 1; used + overhead < max_file_size; ++i) {
        const std::size_t length = std::min(max_code_length, max_file_size - used - overhead);
        f.functions.push_back({numbered("SIZE", i), size_function(rng, length)});
        used += length + overhead;
    }
    return f;
}

std::vector<BenchFile> bench_files() {
    return {typical_library(), label_worst_case(true), label_worst_case(false), size_worst_case()};
}

}  // namespace murke::bench
