// Where the listing goes: the console or the output file, and the file's life.
#pragma once

#include <memory>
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

// Listing text. A failed file write during the call, or one during an earlier
// `emit_char`, reports a full disk and ends the run with status 1; a failed
// write to standard output ends it at once without a message.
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
