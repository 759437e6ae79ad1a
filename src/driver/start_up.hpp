// The entry point of a run: command line, tables, directory area, banner.
#pragma once

#include <memory>
#include <span>
#include <string>

#include "driver/run_end.hpp"
#include "platform/platform.hpp"

namespace murke {

struct RunContext;

// How a run ended: its exit status, and whether Ctrl-C stopped it.
using RunOutcome = RunEnd;

// Runs the disassembler on `arguments` (program name excluded).
RunOutcome run_murke_to_end(Platform& platform, std::span<const std::string> arguments);
// The same, answering the exit status alone.
int run_murke(Platform& platform, std::span<const std::string> arguments);

// Every end of the run, orderly or not, comes back from here.
RunEnd start_up(RunContext& ctx, std::span<const std::string> arguments);
RunEnd print_usage(RunContext& ctx);
Ending reserve_tables(RunContext& ctx);
// Opens the input file (standard input for "-"); empty when it cannot.
std::unique_ptr<InputFile> open_input(RunContext& ctx);
// Closes the input file, or fails with a message.
Ending close_input(RunContext& ctx, std::unique_ptr<InputFile> file);

}  // namespace murke
