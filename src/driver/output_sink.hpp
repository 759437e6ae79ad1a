// Where the listing goes: the console or the output file, and the file's life.
#pragma once

#include <string>
#include <string_view>

#include "driver/options.hpp"
#include "driver/run_end.hpp"
#include "murke/text_sink.hpp"
#include "platform/platform.hpp"
#include "platform/text_stream.hpp"

namespace murke {

// The output file is opened once, at start-up, and stays open until its end
// mark is written: what the name stands for later does not matter to the run.
struct OutputSink {
    explicit OutputSink(Platform& p) : platform(p) {}

    Platform& platform;
    bool to_file = false;  // the listing goes to the output file, else to standard output
    TextStream stream;     // the output file, open while stream.file is set
    // Set by the write that ended the run: nothing more is written, and every
    // later emit answers this end again.
    Ending end;
};

// Refuses an output that would destroy the input or another object file, then
// opens it.
Ending open_output(OutputSink& sink, const Options& options, const FileIdentity& input);

// A run whose listing, -L list or usage text would go to a standard output
// that was closed fails with a message, as does a listing on a standard
// output that is the input file (`murke X.CRL >> X.CRL`).
Ending refuse_closed_console(Platform& platform);
Ending refuse_console_into_input(Platform& platform, const FileIdentity& input, std::string_view input_name);
// After standard output failed: the disk-full message when its disk is full,
// nothing when its reader is gone.
void report_console_failure(Platform& platform);

// A function or external name as the listing shows it: on a terminal each
// control character (00H-1FH, 7FH) becomes "?", so that a file's bytes
// cannot drive the screen; elsewhere the bytes stay.
std::string listed_name(const OutputSink& sink, std::string_view name);
// The same for the progress text on standard error.
std::string progress_name(Platform& platform, std::string_view name);

// Listing text. A failed file write during the call, or one during an earlier
// `emit_char`, reports a full disk and answers the end with status 1; a
// failed write to standard output answers the end at once, with the
// disk-full message when that is the cause.
Ending emit(OutputSink& sink, std::string_view text);
Ending emit_char(OutputSink& sink, char c);

// Writes the end mark into an open output file and closes it; a failed
// write reports a full disk and answers false.
bool finish_output(OutputSink& sink);
// The end of an orderly run: `finish_output`, then status 0, or 1 when the
// output file could not be written out.
RunEnd finish_run(OutputSink& sink);
// The orderly stop of Ctrl-C: its message, the end mark, status 0 (1 when
// the output file could not be written out), marked as interrupted.
RunEnd stop_on_ctrl_c(OutputSink& sink);

// The listing text of the decoder, through emit and emit_char. The end that
// a failed write brings stays in the sink (`OutputSink::end`), where the run
// loop takes it up before the next instruction.
class ListingSink final : public TextSink {
public:
    explicit ListingSink(OutputSink& sink) : sink_(sink) {}
    void emit(std::string_view text) override;
    void emit_char(char c) override;

private:
    OutputSink& sink_;
};

}  // namespace murke
