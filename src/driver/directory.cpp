// The courses the directory offers: the -L listing, the function chosen with
// "--", or the run loop.
#include "driver/directory.hpp"

#include <algorithm>
#include <span>
#include <string>

#include "driver/messages.hpp"
#include "driver/output_sink.hpp"
#include "driver/run_context.hpp"
#include "driver/run_loop.hpp"

namespace murke {

void read_directory(RunContext& ctx) {
    Directory& d = ctx.directory;
    const auto area = std::span<const std::uint8_t>(ctx.module.code_buffer).first(d.area_read);
    if (!parse_directory(area, d.entries)) {
        fail(ctx, messages::directory_broken, ctx.options.input_name);
    }
    if (ctx.options.list_only) list_functions(ctx);
    if (ctx.options.selecting) run_selected(ctx);
}

// Five names of 16 columns fill a line of the 80-column console the list was
// made for; a terminal of any other width gets a line feed behind every
// fifth name instead (not behind the last, whose line the count ends).
void list_functions(RunContext& ctx) {
    constexpr std::size_t names_per_line = 5;
    const bool on_terminal = !ctx.options.to_file && ctx.platform.console_facts().terminal;
    const auto& entries = ctx.directory.entries;
    emit(ctx, "\t" + ctx.options.input_name + "\n\n");
    for (std::size_t i = 0; i < entries.size(); ++i) {
        emit(ctx, listed_name(ctx, entries[i].name) + "\t");
        if (entries[i].name.size() != function_name_limit) emit(ctx, "\t");
        if (on_terminal && (i + 1) % names_per_line == 0 && i + 1 < entries.size()) emit(ctx, "\n");
    }
    emit(ctx, "\n\t" + std::to_string(ctx.directory.entries.size()) + " FUNCTION\n");
    finish_and_exit(ctx);
}

void run_selected(RunContext& ctx) {
    const auto& entries = ctx.directory.entries;
    const auto entry = std::find_if(entries.begin(), entries.end(), [&](const DirectoryEntry& e) {
        return e.name == ctx.options.select_name;
    });
    if (entry == entries.end()) {
        fail(ctx, messages::function_not_found, ctx.options.select_name);
    }
    emit(ctx, "\tFUNCTION\t" + listed_name(ctx, entry->name) + "\n");
    disassemble_entry(ctx, *entry);
    function_finished(ctx);
}

}  // namespace murke
