#include "driver/messages.hpp"

namespace murke::messages {

std::string with_argument(std::string_view message, std::string_view argument) {
    const auto at = message.find("%s");
    std::string text(message.substr(0, at));
    if (at != std::string_view::npos) {
        text += argument;
        text += message.substr(at + 2);
    }
    return text;
}

}  // namespace murke::messages
