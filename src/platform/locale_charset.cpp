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

// The first of the variables that is set names the locale of the character
// classes, as setlocale(3) takes them. A name that gives its codeset, C and
// POSIX decide by themselves, installed or not; only a name without one (an
// alias, a bare language) needs the installed locale, whose loading costs a
// run of a small file more than its listing.
MessageCharset locale_message_charset() {
    std::string_view name;
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            name = value;
            break;
        }
    }
    const bool decides_itself = name.empty() || name == "C" || name == "POSIX" ||
                                (name.find('.') != std::string_view::npos && name.find('/') == std::string_view::npos);
    if (decides_itself) return locale_name_says_utf8(name) ? MessageCharset::utf8 : MessageCharset::shift_jis;
    // Only the character class category is needed; a locale whose other
    // parts are not installed must not take it away.
    if (std::setlocale(LC_CTYPE, "") != nullptr && is_utf8_codeset(nl_langinfo(CODESET))) return MessageCharset::utf8;
    return MessageCharset::shift_jis;
}

}  // namespace murke
