#include "driver/run_loop.hpp"

#include "driver/run_context.hpp"
#include "z80/instruction_stream.hpp"

namespace murke {

namespace {

constexpr std::string_view progress_done = "\b\b\bed \n";

bool shows_progress(const RunContext& ctx) { return ctx.options.to_file && !ctx.options.quiet; }

}  // namespace

void run_functions(RunContext& ctx) {
    // An empty directory ends like a run after its last function.
    if (ctx.directory.entries.empty()) finish_and_exit(ctx);
    for (;;) start_function(ctx);
}

void start_function(RunContext& ctx) {
    const DirectoryEntry& entry = ctx.directory.entries[ctx.directory.current_function];
    emit(ctx, "\tFUNCTION\t" + entry.name + "\n");
    if (shows_progress(ctx)) {
        ctx.platform.message_write("\t[" + entry.name + "]creating");
        (void)ctx.platform.console_flush();
    }
    load_module(ctx, entry.module_offset);
    decode_function(ctx);
}

Flow function_finished(RunContext& ctx) {
    Directory& d = ctx.directory;
    if (!ctx.options.selecting && ++d.current_function < d.entries.size()) {
        emit(ctx, "\n");
        if (shows_progress(ctx)) ctx.platform.message_write(progress_done);
        reset_function_state(ctx);
        return Flow::stop;
    }
    if (ctx.options.to_file) {
        if (!finish_output(ctx)) throw RunEnd{1};
        if (!ctx.options.quiet && !ctx.options.selecting) ctx.platform.message_write(progress_done);
    }
    throw RunEnd{0};
}

void reset_function_state(RunContext& ctx) {
    ctx.decode = DecodeState{};
    clear_labels(ctx.labels);
    FunctionModule& m = ctx.module;
    m.externals.clear();
    m.has_externals = false;
    m.jump_table_end = 0;
    m.code_length = 0;
    m.relocation_count = 0;
}

}  // namespace murke
