// The CRL directory: names with bit 7 set on their last character, each
// followed by its module offset, ended by 0x80.
#include "driver/directory.hpp"

#include <algorithm>

#include "crl/function_module.hpp"
#include "crl/name_slot.hpp"
#include "driver/messages.hpp"
#include "driver/run_context.hpp"
#include "z80/instruction_stream.hpp"

namespace murke {

namespace {

constexpr std::uint8_t directory_end = 0x80;
constexpr std::uint8_t last_character = 0x80;

[[noreturn]] void refuse_directory(RunContext& ctx) {
    fail(ctx, messages::directory_broken, ctx.options.input_name);
}

void parse_entries(RunContext& ctx) {
    const FunctionModule& m = ctx.module;
    Directory& d = ctx.directory;
    std::string name;
    for (std::size_t i = 0;;) {
        if (i >= d.area_read) refuse_directory(ctx);
        const std::uint8_t b = m.code_buffer[i];
        if (b == directory_end) return;
        name += static_cast<char>(b & 0x7F);
        if (name.size() > function_name_limit) refuse_directory(ctx);
        if (b & last_character) {
            const auto offset = static_cast<std::uint16_t>(code_byte(m, i + 1) | code_byte(m, i + 2) << 8);
            d.entries.push_back({name_in_slot(name), offset});
            name.clear();
            i += 3;
        } else {
            i += 1;
        }
    }
}

}  // namespace

void read_directory(RunContext& ctx) {
    parse_entries(ctx);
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
    load_module(ctx, entry->module_offset);
    decode_function(ctx);  // its end is the end of the run
}

}  // namespace murke
