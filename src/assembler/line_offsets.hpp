// Which listing line gave which code bytes, one byte a line for most lines:
// only --check asks, once for a function that differs, and every function
// keeps the record to the end of the run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace murke {

// The lines that gave bytes, in order, each as its step from the one before
// (from the FUNCTION line and offset 0 for the first): a line step of 1 to 15
// and an offset step of 0 to 15 as one byte, line step times 16 plus offset
// step, which is never 0; any other pair as a 0 followed by both steps, seven
// bits a byte, lowest first, the top bit saying that more follow.
struct LineOffsets {
    std::vector<std::uint8_t> steps;
    std::size_t last_line = 0;
    std::uint32_t last_offset = 0;
};

LineOffsets line_offsets_from(std::size_t function_line);
// The steps that do not fit one byte.
void add_long_steps(LineOffsets& lines, std::size_t line_step, std::uint32_t offset_step);
// `offset` and `line` lie past those added before. Inline: it is called for
// every line of code.
inline void add_line(LineOffsets& lines, std::uint32_t offset, std::size_t line) {
    const std::size_t line_step = line - lines.last_line;
    const std::uint32_t offset_step = offset - lines.last_offset;
    if (line_step - 1 < 15 && offset_step < 16) {
        lines.steps.push_back(static_cast<std::uint8_t>(line_step << 4 | offset_step));
    } else {
        add_long_steps(lines, line_step, offset_step);
    }
    lines.last_line = line;
    lines.last_offset = offset;
}
// The line of the last entry at or before `offset`, or the FUNCTION line.
std::size_t line_at(const LineOffsets& lines, std::size_t function_line, std::uint32_t offset);

}  // namespace murke
