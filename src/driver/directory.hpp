// The function directory at the start of a CRL file, and the courses it offers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace murke {

struct RunContext;

// Room for every entry the 768-byte directory area can describe.
inline constexpr std::size_t directory_area_size = 768;
inline constexpr std::size_t directory_capacity = directory_area_size / 3;

struct DirectoryEntry {
    std::string name;
    std::uint16_t module_offset = 0;
};

struct Directory {
    std::vector<DirectoryEntry> entries;
    std::size_t area_read = 0;  // bytes of the directory area the file held
    std::size_t current_function = 0;
};

// Parses the directory held in the code buffer; runs the -L listing or the
// "--" selection (neither returns), else returns for the run loop.
void read_directory(RunContext& ctx);
[[noreturn]] void list_functions(RunContext& ctx);
// Disassembles the function named with "--"; the end of that function ends
// the run.
void run_selected(RunContext& ctx);

}  // namespace murke
