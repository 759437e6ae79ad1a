// Writing a CRL file: the directory, then each function's module, with the
// jump table that every module with needed functions starts with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace murke {

// The first module stands behind the 512-byte directory and the three bytes
// that 512-byte-record loaders expect before it.
inline constexpr std::uint16_t first_module_offset = 0x205;
inline constexpr std::size_t directory_bytes = 512;

struct CrlFunction {
    std::string name;
    std::vector<std::string> needed;
    // The code behind the jump table; the table itself is the writer's.
    std::vector<std::uint8_t> code_behind_table;
    // Code offsets of the relocated words, counted from the start of the
    // table (as the reader gives them), the table's own word not among them.
    std::vector<std::uint16_t> relocations;
};

// The size of the jump table of a function with `needed_count` needed
// functions: where its own code begins.
constexpr std::uint16_t jump_table_size(std::size_t needed_count) {
    return static_cast<std::uint16_t>(needed_count == 0 ? 0 : 3 * needed_count + 3);
}

// The whole code of a module: the jump table (a JP to its own end, then one
// JP 0 per needed function) and the code behind it.
std::vector<std::uint8_t> whole_code(const CrlFunction& f);

// A limit of the format or of the reader that a function or the file breaks.
struct CrlWriteProblem {
    static constexpr std::size_t whole_file = static_cast<std::size_t>(-1);
    std::size_t function = whole_file;  // the index into the functions given
    std::string text;
};

struct CrlImage {
    std::vector<std::uint8_t> bytes;  // empty when there are problems
    std::vector<CrlWriteProblem> problems;
};

// Names are upper-cased; each module's relocation list is stored sorted.
CrlImage write_crl(std::span<const CrlFunction> functions);

}  // namespace murke
