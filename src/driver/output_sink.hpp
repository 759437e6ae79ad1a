// Where the listing goes: the console or the output file, and the file's life.
#pragma once

#include <memory>
#include <string_view>

#include "platform/text_stream.hpp"
#include "z80/text_sink.hpp"

namespace murke {

struct RunContext;

struct OutputSink {
    TextStream stream;  // the output file, open while stream.file is set
};

void open_output(RunContext& ctx);
void close_output(RunContext& ctx);
void reopen_output(RunContext& ctx);

// Listing text. A failed file write during the call reports a full disk and
// ends the run.
void emit(RunContext& ctx, std::string_view text);
void emit_char(RunContext& ctx, char c);

// Writes the end mark into an open output file and closes it.
void finish_output(RunContext& ctx);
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
