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

void list_functions(RunContext& ctx) {
    emit(ctx, "\t" + ctx.options.input_name + "\n\n");
    for (const DirectoryEntry& entry : ctx.directory.entries) {
        emit(ctx, entry.name + "\t");
        if (entry.name.size() != function_name_limit) emit(ctx, "\t");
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
    emit(ctx, "\tFUNCTION\t" + entry->name + "\n");
    disassemble_entry(ctx, *entry);
    function_finished(ctx);
}

}  // namespace murke
