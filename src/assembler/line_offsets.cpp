// The steps of a function's line record, written and read back.
#include "assembler/line_offsets.hpp"

namespace murke {

namespace {

// Writes the steps too big for one byte and walks a record to find the line of an offset. The
// record holds only differences, so line_at must get the same function line that line_offsets_from
// got.
constexpr std::uint8_t escape = 0;

void put_number(std::vector<std::uint8_t>& to, std::size_t n) {
    // Seven bits go out at a time, lowest first: 300 becomes 0xAC, 0x02.
    for (; n >= 0x80; n >>= 7) to.push_back(static_cast<std::uint8_t>((n & 0x7F) | 0x80));
    to.push_back(static_cast<std::uint8_t>(n));
}

std::size_t take_number(const std::vector<std::uint8_t>& from, std::size_t& i) {
    std::size_t n = 0;
    for (unsigned shift = 0; i < from.size(); shift += 7) {
        const std::uint8_t b = from[i++];
        n |= static_cast<std::size_t>(b & 0x7F) << shift;
        if ((b & 0x80) == 0) break;
    }
    return n;
}

}  // namespace

LineOffsets line_offsets_from(std::size_t function_line) { return {{}, function_line, 0}; }

void add_long_steps(LineOffsets& lines, std::size_t line_step, std::uint32_t offset_step) {
    lines.steps.push_back(escape);
    put_number(lines.steps, line_step);
    put_number(lines.steps, offset_step);
}

std::size_t line_at(const LineOffsets& lines, std::size_t function_line, std::uint32_t offset) {
    std::size_t line = function_line;
    std::size_t found = function_line;
    std::uint64_t at = 0;
    for (std::size_t i = 0; i < lines.steps.size();) {
        const std::uint8_t b = lines.steps[i++];
        if (b != escape) {
            line += b >> 4;
            at += b & 0xF;
        } else {
            // The line step is read first, as add_long_steps writes it.
            line += take_number(lines.steps, i);
            at += take_number(lines.steps, i);
        }
        if (at > offset) break;
        found = line;
    }
    return found;
}

}  // namespace murke
