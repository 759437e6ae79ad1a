/*
 * Writes messages in the charset the platform reports; a failure writes its message first, then
 * throws status 1 to end the run.
 */
#include "driver/run_context.hpp"

#include "driver/messages.hpp"

namespace murke {

void tell(RunContext& ctx, std::string_view message, std::string_view argument) {
    ctx.platform.message_write(messages::in_charset(ctx.platform.message_charset(), message, argument));
}

void fail(RunContext& ctx, std::string_view message, std::string_view argument) {
    tell(ctx, message, argument);
    throw RunEnd{1};
}

}  // namespace murke
