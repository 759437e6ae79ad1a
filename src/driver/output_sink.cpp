// The output sink: listing text to the console or the output file, and the
// opening, closing and end mark of that file.
#include "driver/output_sink.hpp"

#include <algorithm>

#include "driver/console_control.hpp"
#include "driver/messages.hpp"
#include "driver/run_context.hpp"

namespace murke {

namespace {

bool file_open(const RunContext& ctx) { return ctx.sink.stream.file != nullptr; }

bool write_end_mark_and_close(RunContext& ctx) {
    if (!file_open(ctx)) return true;
    const bool marked = text_put(ctx.sink.stream, end_mark);
    return text_close(ctx.sink.stream) && marked;
}

// A failed write to the output file: what was written keeps its end mark
// where the disk still takes it, and the run ends as a failure.
[[noreturn]] void report_full_disk(RunContext& ctx) {
    tell(ctx, messages::disk_full);
    (void)write_end_mark_and_close(ctx);
    throw RunEnd{1};
}

// A failed write to standard output: its reader is gone, or is being
// interrupted together with this run (Ctrl-C on a pipeline).
[[noreturn]] void console_gone(RunContext& ctx) {
    if (ctx.platform.interrupt_requested()) stop_on_ctrl_c(ctx);
    throw RunEnd{1};
}

bool ends_in_crl(std::string_view name) {
    constexpr std::string_view extension = ".CRL";
    if (name.size() < extension.size()) return false;
    const std::string_view tail = name.substr(name.size() - extension.size());
    return std::equal(tail.begin(), tail.end(), extension.begin(), [](char c, char e) { return ascii_upper(c) == e; });
}

}  // namespace

void open_output(RunContext& ctx) {
    const std::string& name = ctx.options.output_name;
    if (ctx.platform.identity_of(name) == ctx.input_identity) fail(ctx, messages::output_is_input, name);
    if (ends_in_crl(name)) fail(ctx, messages::output_is_crl, name);
    ctx.sink.stream.file = ctx.platform.open_output(name, ctx.options.output_mode);
    if (!file_open(ctx)) fail(ctx, messages::output_not_created, name);
}

void emit(RunContext& ctx, std::string_view text) {
    if (!ctx.options.to_file) {
        if (!ctx.platform.console_write(text)) console_gone(ctx);
        return;
    }
    if (!text_write(ctx.sink.stream, text)) report_full_disk(ctx);
}

void emit_char(RunContext& ctx, char c) {
    if (!ctx.options.to_file) {
        if (!ctx.platform.console_write(std::string_view(&c, 1))) console_gone(ctx);
        return;
    }
    // A failure here is remembered by the stream and reported by the next emit.
    (void)text_put(ctx.sink.stream, static_cast<std::uint8_t>(c));
}

bool finish_output(RunContext& ctx) {
    if (write_end_mark_and_close(ctx)) return true;
    tell(ctx, messages::disk_full);
    return false;
}

void finish_and_exit(RunContext& ctx) { throw RunEnd{finish_output(ctx) ? 0 : 1}; }

void ListingSink::emit(std::string_view text) { murke::emit(ctx_, text); }

void ListingSink::emit_char(char c) { murke::emit_char(ctx_, c); }

}  // namespace murke
