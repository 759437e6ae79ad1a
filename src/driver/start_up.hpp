// The entry point of a run: command line, tables, directory area, banner.
#pragma once

#include <span>
#include <string>

#include "platform/platform.hpp"

namespace murke {

struct RunContext;

// Runs the disassembler on `arguments` (program name excluded) and answers
// the exit status.
int run_murke(Platform& platform, std::span<const std::string> arguments);

[[noreturn]] void start_up(RunContext& ctx, std::span<const std::string> arguments);
[[noreturn]] void print_usage(RunContext& ctx);
void reserve_tables(RunContext& ctx);
// Opens the input file (standard input for "-") or ends the run with a message.
std::unique_ptr<InputFile> open_input(RunContext& ctx);
// Closes the input file or ends the run with a message.
void close_input(RunContext& ctx, std::unique_ptr<InputFile> file);

}  // namespace murke
