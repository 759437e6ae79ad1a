#include "driver/run_loop.hpp"

#include "crl/labels.hpp"
#include "driver/console_control.hpp"
#include "driver/module_load.hpp"
#include "driver/output_sink.hpp"
#include "driver/run_context.hpp"
#include "listing/decode_function.hpp"

namespace murke {

namespace {

constexpr std::string_view progress_done = "\b\b\bed \n";

bool shows_progress(const RunContext& ctx) { return ctx.options.to_file && !ctx.options.quiet; }

}  // namespace

void run_functions(RunContext& ctx) {
    // An empty directory ends like a run after its last function.
    if (ctx.directory.entries.empty()) finish_and_exit(ctx);
    for (;;) {
        start_function(ctx);
        function_finished(ctx);
    }
}

void start_function(RunContext& ctx) {
    const DirectoryEntry& entry = ctx.directory.entries[ctx.directory.current_function];
    emit(ctx, "\tFUNCTION\t" + entry.name + "\n");
    if (shows_progress(ctx)) {
        ctx.platform.message_write("\t[" + entry.name + "]creating");
    }
    disassemble_entry(ctx, entry);
}

void disassemble_entry(RunContext& ctx, const DirectoryEntry& entry) {
    load_function(ctx, entry.module_offset);
    build_labels(ctx.module, ctx.labels);
    ListingSink sink(ctx);
    const FunctionEnd end = decode_function(ctx.module, ctx.labels, {ctx.options.decoding, ctx.options.strings}, sink,
                                            [&ctx] { return check_console(ctx); });
    if (end == FunctionEnd::stopped) stop_on_ctrl_c(ctx);
}

void function_finished(RunContext& ctx) {
    Directory& d = ctx.directory;
    if (!ctx.options.selecting && ++d.current_function < d.entries.size()) {
        emit(ctx, "\n");
        if (shows_progress(ctx)) ctx.platform.message_write(progress_done);
        reset_function_state(ctx);
        return;
    }
    if (ctx.options.to_file) {
        if (!finish_output(ctx)) throw RunEnd{1};
        if (!ctx.options.quiet && !ctx.options.selecting) ctx.platform.message_write(progress_done);
    }
    throw RunEnd{0};
}

void reset_function_state(RunContext& ctx) {
    clear_labels(ctx.labels);
    clear_module(ctx.module);
}

}  // namespace murke
