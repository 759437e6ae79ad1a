/*
 * Fetches the byte behind an index prefix and hands the pair to the raw output, undecoded.
 */
#include "z80/index_prefixes.hpp"

#include "driver/run_context.hpp"
#include "z80/instruction_stream.hpp"
#include "z80/raw_lines.hpp"

namespace murke {

Flow decode_index(RunContext& ctx) {
    // A stop must return before raw_two_bytes, which needs byte 2 fetched.
    if (fetch_byte(ctx, 2, Pending::byte1) == Flow::stop) return Flow::stop;
    raw_two_bytes(ctx);
    return Flow::go_on;
}

}  // namespace murke
