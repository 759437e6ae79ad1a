/*
 * Tells the message first, then answers status 1 for passing up.
 */
#include "driver/run_end.hpp"

#include "driver/messages.hpp"

namespace murke {

RunEnd fail(Platform& platform, std::string_view message, std::string_view argument) {
    tell(platform, message, argument);
    return {1};
}

}  // namespace murke
