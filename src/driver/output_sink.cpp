// The output sink: listing text to the console or the output file, and the
// opening, closing and end mark of that file.
#include "driver/output_sink.hpp"

#include <algorithm>

#include "driver/messages.hpp"

namespace murke {

namespace {

bool file_open(const OutputSink& sink) { return sink.stream.file != nullptr; }

bool write_end_mark_and_close(OutputSink& sink) {
    if (!file_open(sink)) return true;
    const bool marked = text_put(sink.stream, end_mark);
    return text_close(sink.stream) && marked;
}

// A failed write to the output file: what was written keeps its end mark
// where the disk still takes it, and the run ends as a failure.
RunEnd report_full_disk(OutputSink& sink) {
    tell(sink.platform, messages::disk_full);
    (void)write_end_mark_and_close(sink);
    return {1};
}

// A failed write to standard output: its reader is gone, or is being
// interrupted together with this run (Ctrl-C on a pipeline).
RunEnd console_gone(OutputSink& sink) {
    if (sink.platform.interrupt_requested()) return stop_on_ctrl_c(sink);
    report_console_failure(sink.platform);
    return {1};
}

bool is_control(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

std::string controls_shown(std::string_view name, bool on_terminal) {
    std::string shown(name);
    if (on_terminal) std::replace_if(shown.begin(), shown.end(), is_control, '?');
    return shown;
}

bool ends_in_crl(std::string_view name) {
    constexpr std::string_view extension = ".CRL";
    if (name.size() < extension.size()) return false;
    const std::string_view tail = name.substr(name.size() - extension.size());
    return std::equal(tail.begin(), tail.end(), extension.begin(), [](char c, char e) { return ascii_upper(c) == e; });
}

}  // namespace

Ending refuse_closed_console(Platform& platform) {
    if (platform.console_facts().closed) return fail(platform, messages::console_closed);
    return {};
}

Ending refuse_console_into_input(Platform& platform, const FileIdentity& input, std::string_view input_name) {
    if (platform.console_facts().regular_file == input) return fail(platform, messages::output_is_input, input_name);
    return {};
}

void report_console_failure(Platform& platform) {
    if (platform.console_failure() == ConsoleFailure::disk_full) tell(platform, messages::disk_full);
}

std::string listed_name(const OutputSink& sink, std::string_view name) {
    return controls_shown(name, !sink.to_file && sink.platform.console_facts().terminal);
}

std::string progress_name(Platform& platform, std::string_view name) {
    return controls_shown(name, platform.messages_to_terminal());
}

// A link that leads to an object file, even one not yet there, is refused
// like the object file's own name.
Ending open_output(OutputSink& sink, const Options& options, const FileIdentity& input) {
    Platform& p = sink.platform;
    const std::string& name = options.output_name;
    if (p.identity_of(name) == input) return fail(p, messages::output_is_input, name);
    if (ends_in_crl(name) || ends_in_crl(p.resolved_name(name))) return fail(p, messages::output_is_crl, name);
    sink.stream.file = p.open_output(name, options.output_mode);
    // Ctrl-C while a FIFO waits for its reader breaks into the open.
    if (!file_open(sink) && p.interrupt_requested()) return stop_on_ctrl_c(sink);
    if (!file_open(sink)) return fail(p, messages::output_not_created, name);
    return {};
}

Ending emit(OutputSink& sink, std::string_view text) {
    if (!sink.end) {
        const bool written = sink.to_file ? text_write(sink.stream, text) : sink.platform.console_write(text);
        if (written) return {};
        sink.end = sink.to_file ? report_full_disk(sink) : console_gone(sink);
    }
    return sink.end;
}

Ending emit_char(OutputSink& sink, char c) {
    if (sink.end || !sink.to_file) return emit(sink, std::string_view(&c, 1));
    // A failure here is remembered by the stream and reported by the next emit.
    (void)text_put(sink.stream, static_cast<std::uint8_t>(c));
    return {};
}

bool finish_output(OutputSink& sink) {
    if (write_end_mark_and_close(sink)) return true;
    tell(sink.platform, messages::disk_full);
    return false;
}

RunEnd finish_run(OutputSink& sink) { return {finish_output(sink) ? 0 : 1}; }

RunEnd stop_on_ctrl_c(OutputSink& sink) {
    tell(sink.platform, messages::ctrl_c);
    return {finish_output(sink) ? 0 : 1, true};
}

// The sink keeps the end of a failed write; see ListingSink.
void ListingSink::emit(std::string_view text) { (void)murke::emit(sink_, text); }

void ListingSink::emit_char(char c) { (void)murke::emit_char(sink_, c); }

}  // namespace murke
