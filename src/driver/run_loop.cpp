/*
 * Takes a run from the raw directory area to its end: the area is parsed into entries, then the
 * options choose the list, one function or the loop over the entries. Each function is loaded,
 * labelled and decoded in the run context's one module and label table, which are cleared before
 * the next. Every step answers an end that its caller passes up at once, and a failed write is
 * also kept in the sink, where the decoding looks for it.
 */
#include "driver/run_loop.hpp"

#include <algorithm>
#include <span>

#include "crl/labels.hpp"
#include "driver/console_control.hpp"
#include "driver/directory.hpp"
#include "driver/messages.hpp"
#include "driver/module_load.hpp"
#include "driver/output_sink.hpp"
#include "listing/decode_function.hpp"

namespace murke {

namespace {

// Turns "creating" into "created": three backspaces step over "ing", "ed" replaces two letters and
// the blank wipes the "g".
constexpr std::string_view progress_done = "\b\b\bed \n";

bool shows_progress(const RunContext& ctx) { return ctx.options.to_file && !ctx.options.quiet; }

// The end of the listing after its last function: the end mark, and the
// progress text completed.
RunEnd listing_finished(RunContext& ctx) {
    if (ctx.options.to_file) {
        if (!finish_output(ctx.sink)) return {1};
        // A selected function never had its "creating" text written, so there is nothing to
        // complete.
        if (!ctx.options.quiet && !ctx.options.selecting) ctx.platform.message_write(progress_done);
    }
    return {0};
}

// The keys and the output between two instructions. A write that ended the
// run stops the decoding before the next instruction, as Ctrl-C does.
class RunConsoleCheck final : public ConsoleCheck {
public:
    explicit RunConsoleCheck(RunContext& ctx) : ctx_(ctx) {}
    bool idle() override { return !ctx_.sink.end && ctx_.platform.console_idle(); }
    Flow check() override {
        // The sink's end comes first, so the console is not asked again once a write has ended the
        // run.
        if (ctx_.sink.end) return Flow::stop;
        return check_console(ctx_.platform, !ctx_.options.to_file);
    }

private:
    RunContext& ctx_;
};

}  // namespace

RunEnd read_directory(RunContext& ctx) {
    Directory& d = ctx.directory;
    // The area lies in the module's code buffer, so it must be parsed before a function is loaded
    // into that same module.
    const auto area = std::span<const std::uint8_t>(ctx.module.code_buffer).first(d.area_read);
    if (!parse_directory(area, d.entries)) {
        return fail(ctx.platform, messages::directory_broken, ctx.options.input_name);
    }
    if (ctx.options.list_only) return list_functions(ctx.sink, d, ctx.options.input_name);
    if (ctx.options.selecting) return run_selected(ctx);
    return run_functions(ctx);
}

RunEnd run_functions(RunContext& ctx) {
    // An empty directory ends like a run after its last function.
    if (ctx.directory.entries.empty()) return finish_run(ctx.sink);
    // The loop ends because listing_finished answers a RunEnd, which makes a filled Ending even at
    // status 0.
    for (;;) {
        if (auto end = start_function(ctx)) return *end;
        if (auto end = function_finished(ctx)) return *end;
    }
}

// Names are compared exactly, and the first match is taken if a name occurs twice.
RunEnd run_selected(RunContext& ctx) {
    const auto& entries = ctx.directory.entries;
    const auto entry = std::find_if(entries.begin(), entries.end(), [&](const DirectoryEntry& e) {
        return e.name == ctx.options.select_name;
    });
    if (entry == entries.end()) {
        return fail(ctx.platform, messages::function_not_found, ctx.options.select_name);
    }
    if (auto end = emit(ctx.sink, "\tFUNCTION\t" + listed_name(ctx.sink, entry->name) + "\n")) return *end;
    if (auto end = disassemble_entry(ctx, *entry)) return *end;
    return listing_finished(ctx);
}

// `current_function` must be below the number of entries; run_functions turns an empty directory
// away beforehand.
Ending start_function(RunContext& ctx) {
    const DirectoryEntry& entry = ctx.directory.entries[ctx.directory.current_function];
    if (auto end = emit(ctx.sink, "\tFUNCTION\t" + listed_name(ctx.sink, entry.name) + "\n")) return end;
    if (shows_progress(ctx)) {
        ctx.platform.message_write("\t[" + progress_name(ctx.platform, entry.name) + "]creating");
    }
    return disassemble_entry(ctx, entry);
}

Ending disassemble_entry(RunContext& ctx, const DirectoryEntry& entry) {
    if (auto end = load_function(ctx, entry.module_offset)) return end;
    build_labels(ctx.module, ctx.labels);
    ListingSink sink(ctx.sink);
    RunConsoleCheck check(ctx);
    const FunctionEnd end =
        decode_function(ctx.module, ctx.labels, {ctx.options.decoding, ctx.options.strings}, sink, &check);
    // The console check answers stop for a failed write too, so the sink's own end is looked at
    // before the stop is taken for Ctrl-C.
    if (ctx.sink.end) return ctx.sink.end;
    if (end == FunctionEnd::stopped) return stop_on_ctrl_c(ctx.sink);
    return {};
}

Ending function_finished(RunContext& ctx) {
    Directory& d = ctx.directory;
    // With two entries, index 0 becomes 1 and the run goes on; then 1 becomes 2, which is not
    // below 2, and the listing is finished.
    if (++d.current_function < d.entries.size()) {
        if (auto end = emit(ctx.sink, "\n")) return end;
        if (shows_progress(ctx)) ctx.platform.message_write(progress_done);
        reset_function_state(ctx);
        return {};
    }
    return listing_finished(ctx);
}

void reset_function_state(RunContext& ctx) {
    clear_labels(ctx.labels);
    clear_module(ctx.module);
}

}  // namespace murke
