// UTF-8 text turned into the Shift-JIS bytes of code page 932.
#pragma once

#include <string>
#include <string_view>

namespace murke {

// The CP932 bytes of `utf8`, through the C library's iconv. A character that
// has no such bytes, or an iconv without CP932, leaves the rest as UTF-8.
std::string utf8_to_shift_jis(std::string_view utf8);

}  // namespace murke
