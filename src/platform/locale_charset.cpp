// The character set of messages, from the locale of the environment.
#include "platform/locale_charset.hpp"

#include <clocale>
#include <cstdlib>

#include <langinfo.h>

#include "platform/case_insensitive_open.hpp"

namespace murke {

namespace {

bool is_utf8_codeset(std::string_view codeset) {
    return equal_ignoring_case(codeset, "UTF-8") || equal_ignoring_case(codeset, "utf8");
}

}  // namespace

bool locale_name_says_utf8(std::string_view name) {
    const std::size_t dot = name.find('.');
    if (dot == std::string_view::npos) return false;
    const std::string_view codeset = name.substr(dot + 1, name.find('@', dot) - dot - 1);
    return is_utf8_codeset(codeset);
}

// Only the character class category is needed; a locale whose other parts
// are not installed must not take it away.
MessageCharset locale_message_charset() {
    if (std::setlocale(LC_CTYPE, "") != nullptr) {
        return is_utf8_codeset(nl_langinfo(CODESET)) ? MessageCharset::utf8 : MessageCharset::shift_jis;
    }
    // A locale that is not installed (common in containers) still names the
    // terminal's character set: the first of the variables that is set.
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return locale_name_says_utf8(value) ? MessageCharset::utf8 : MessageCharset::shift_jis;
        }
    }
    return MessageCharset::shift_jis;
}

}  // namespace murke
