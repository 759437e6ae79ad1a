/*
 * Composes console texts, converting the message before the argument goes in, and passes them to
 * the platform.
 */
#include "driver/messages.hpp"

#include "platform/shift_jis.hpp"

namespace murke::messages {

std::string in_charset(MessageCharset charset, std::string_view message, std::string_view argument) {
    const std::string text = charset == MessageCharset::utf8 ? std::string(message) : utf8_to_shift_jis(message);
    return with_argument(text, argument);
}

std::string with_argument(std::string_view message, std::string_view argument) {
    const auto at = message.find("%s");
    // With no mark, `at` is npos and substr takes the whole message; for "[%s]" `at` is 1 and the
    // rest resumes at 3.
    std::string text(message.substr(0, at));
    if (at != std::string_view::npos) {
        text += argument;
        text += message.substr(at + 2);
    }
    return text;
}

}  // namespace murke::messages

namespace murke {

void tell(Platform& platform, std::string_view message, std::string_view argument) {
    platform.message_write(messages::in_charset(platform.message_charset(), message, argument));
}

}  // namespace murke
