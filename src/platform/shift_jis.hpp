// UTF-8 text turned into the Shift-JIS bytes of code page 932.
#pragma once

#include <string>
#include <string_view>

namespace murke {

// The CP932 bytes of `utf8`, a text of the program's messages: every
// character that the messages use becomes its bytes.
std::string utf8_to_shift_jis(std::string_view utf8);

}  // namespace murke
