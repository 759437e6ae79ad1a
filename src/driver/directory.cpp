// The -L list of the function names in the directory.
#include "driver/directory.hpp"

#include <string>

namespace murke {

// Five names of 16 columns fill a line of the 80-column console the list was
// made for; a terminal of any other width gets a line feed behind every
// fifth name instead (not behind the last, whose line the count ends).
RunEnd list_functions(OutputSink& sink, const Directory& directory, const std::string& input_name) {
    constexpr std::size_t names_per_line = 5;
    const bool on_terminal = !sink.to_file && sink.platform.console_facts().terminal;
    const auto& entries = directory.entries;
    if (auto end = emit(sink, "\t" + input_name + "\n\n")) return *end;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (auto end = emit(sink, listed_name(sink, entries[i].name) + "\t")) return *end;
        if (entries[i].name.size() != function_name_limit) {
            if (auto end = emit(sink, "\t")) return *end;
        }
        if (on_terminal && (i + 1) % names_per_line == 0 && i + 1 < entries.size()) {
            if (auto end = emit(sink, "\n")) return *end;
        }
    }
    if (auto end = emit(sink, "\n\t" + std::to_string(entries.size()) + " FUNCTION\n")) return *end;
    return finish_run(sink);
}

}  // namespace murke
