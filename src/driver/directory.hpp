// The function directory of the run, and the courses it offers.
#pragma once

#include <cstddef>
#include <vector>

#include "crl/directory.hpp"

namespace murke {

struct RunContext;

struct Directory {
    std::vector<DirectoryEntry> entries;
    std::size_t area_read = 0;  // bytes of the directory area the file held
    std::size_t current_function = 0;
};

// Parses the directory held in the code buffer; runs the -L listing or the
// "--" selection (neither returns), else returns for the run loop.
void read_directory(RunContext& ctx);
[[noreturn]] void list_functions(RunContext& ctx);
// Disassembles the function named with "--"; its end is the end of the run.
void run_selected(RunContext& ctx);

}  // namespace murke
