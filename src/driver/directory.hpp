// The function directory of the run, and its -L list.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "crl/directory.hpp"
#include "driver/output_sink.hpp"
#include "driver/run_end.hpp"

namespace murke {

struct Directory {
    std::vector<DirectoryEntry> entries;
    std::size_t area_read = 0;  // bytes of the directory area the file held
    std::size_t current_function = 0;
};

// The -L list of the function names of `input_name`; its end is the end of
// the run.
RunEnd list_functions(OutputSink& sink, const Directory& directory, const std::string& input_name);

}  // namespace murke
