// The character set that the user's locale asks messages to be written in.
#pragma once

#include <string_view>

#include "platform/platform.hpp"

namespace murke {

// UTF-8 when the character set of the environment's locale is UTF-8,
// Shift-JIS for every other (the C locale included). A locale name that gives
// its codeset decides by itself (see `locale_name_says_utf8`); one without
// is looked up among the installed locales, setting the program's character
// classes.
MessageCharset locale_message_charset();

// Whether the codeset part of a locale name ("en_US.UTF-8@euro") reads UTF-8
// or utf8, in any case.
bool locale_name_says_utf8(std::string_view name);

}  // namespace murke
