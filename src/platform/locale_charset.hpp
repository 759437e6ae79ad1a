// The character set that the user's locale asks messages to be written in.
#pragma once

#include "platform/platform.hpp"

namespace murke {

// Sets the program's locale from the environment and answers UTF-8 when its
// character set is UTF-8, Shift-JIS for every other (the C locale included).
MessageCharset locale_message_charset();

}  // namespace murke
