// The output sink: listing text to the console or the output file, and the
// opening, closing and end mark of that file.
#include "driver/output_sink.hpp"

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

[[noreturn]] void report_full_disk(RunContext& ctx) {
    ctx.platform.console_write(messages::disk_full);
    (void)write_end_mark_and_close(ctx);
    throw RunEnd{0};
}

}  // namespace

void open_output(RunContext& ctx) {
    ctx.sink.stream.file = ctx.platform.open_output(ctx.options.output_name, ctx.options.output_mode);
    if (!file_open(ctx)) {
        fail(ctx, messages::with_argument(messages::output_not_created, ctx.options.output_name));
    }
}

void close_output(RunContext& ctx) {
    if (!ctx.options.to_file || !file_open(ctx)) return;
    // The buffer is written out here; a full disk must not lose it silently.
    if (!text_close(ctx.sink.stream)) report_full_disk(ctx);
}

void reopen_output(RunContext& ctx) {
    if (!ctx.options.to_file) return;
    ctx.sink.stream.file = ctx.platform.open_output(ctx.options.output_name, OutputMode::append);
    if (!file_open(ctx)) {
        fail(ctx, messages::with_argument(messages::output_not_reopened, ctx.options.output_name));
    }
}

void emit(RunContext& ctx, std::string_view text) {
    if (!ctx.options.to_file) {
        ctx.platform.console_write(text);
        return;
    }
    if (!text_write(ctx.sink.stream, text)) report_full_disk(ctx);
}

void emit_char(RunContext& ctx, char c) {
    if (!ctx.options.to_file) {
        ctx.platform.console_write(std::string_view(&c, 1));
        return;
    }
    (void)text_put(ctx.sink.stream, static_cast<std::uint8_t>(c));
}

void finish_output(RunContext& ctx) {
    if (!write_end_mark_and_close(ctx)) ctx.platform.console_write(messages::disk_full);
}

void finish_and_exit(RunContext& ctx) {
    finish_output(ctx);
    throw RunEnd{0};
}

void ListingSink::emit(std::string_view text) { murke::emit(ctx_, text); }

void ListingSink::emit_char(char c) { murke::emit_char(ctx_, c); }

}  // namespace murke
