#include "driver/run_context.hpp"

namespace murke {

void fail(RunContext& ctx, std::string_view text, int status) {
    ctx.platform.console_write(text);
    throw RunEnd{status};
}

}  // namespace murke
