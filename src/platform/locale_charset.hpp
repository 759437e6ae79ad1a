// The character set that the user's locale asks messages to be written in.
#pragma once

#include <string_view>

#include "platform/platform.hpp"

namespace murke {

// Sets the program's character classes from the environment and answers
// UTF-8 when their character set is UTF-8, Shift-JIS for every other (the C
// locale included). When the environment names a locale that is not
// installed, its name decides (see `locale_name_says_utf8`).
MessageCharset locale_message_charset();

// Whether the codeset part of a locale name ("en_US.UTF-8@euro") reads UTF-8
// or utf8, in any case.
bool locale_name_says_utf8(std::string_view name);

}  // namespace murke
