// Where the listing goes: the console or the output file, and the file's life.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/text_stream.hpp"
#include "murke/text_sink.hpp"

namespace murke {

struct RunContext;

// The output file is opened once, at start-up, and stays open until its end
// mark is written: what the name stands for later does not matter to the run.
struct OutputSink {
    TextStream stream;  // the output file, open while stream.file is set
};

// Refuses an output that would destroy the input or another object file, then
// opens it.
void open_output(RunContext& ctx);

// A run whose listing, -L list or usage text would go to a standard output
// that was closed fails with a message, as does a listing on a standard
// output that is the input file (`murke X.CRL >> X.CRL`).
void refuse_closed_console(RunContext& ctx);
void refuse_console_into_input(RunContext& ctx);
// After standard output failed: the disk-full message when its disk is full,
// nothing when its reader is gone.
void report_console_failure(RunContext& ctx);

// A function or external name as the listing shows it: on a terminal each
// control character (00H-1FH, 7FH) becomes "?", so that a file's bytes
// cannot drive the screen; elsewhere the bytes stay.
std::string listed_name(const RunContext& ctx, std::string_view name);
// The same for the progress text on standard error.
std::string progress_name(const RunContext& ctx, std::string_view name);

// Listing text. A failed file write during the call, or one during an earlier
// `emit_char`, reports a full disk and ends the run with status 1; a failed
// write to standard output ends it at once, with the disk-full message when
// that is the cause.
void emit(RunContext& ctx, std::string_view text);
void emit_char(RunContext& ctx, char c);

// Writes the end mark into an open output file and closes it; a failed
// write reports a full disk and answers false.
bool finish_output(RunContext& ctx);
// The end of an orderly run: `finish_output`, then status 0, or 1 when the
// output file could not be written out.
[[noreturn]] void finish_and_exit(RunContext& ctx);

// The listing text of the decoder, through emit and emit_char.
class ListingSink final : public TextSink {
public:
    explicit ListingSink(RunContext& ctx) : ctx_(ctx) {}
    void emit(std::string_view text) override;
    void emit_char(char c) override;

private:
    RunContext& ctx_;
};

}  // namespace murke
