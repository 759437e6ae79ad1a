// Messages as the console shows them in the C locale: the Shift-JIS bytes.
#pragma once

#include <string>
#include <string_view>

#include "driver/messages.hpp"

namespace murke::test {

inline std::string shown(std::string_view message, std::string_view argument = {}) {
    return messages::in_charset(MessageCharset::shift_jis, message, argument);
}

}  // namespace murke::test
