#include "platform/locale_charset.hpp"

#include <clocale>
#include <string_view>

#include <langinfo.h>

namespace murke {

MessageCharset locale_message_charset() {
    if (std::setlocale(LC_ALL, "") == nullptr) return MessageCharset::shift_jis;
    const std::string_view codeset = nl_langinfo(CODESET);
    return codeset == "UTF-8" || codeset == "utf8" ? MessageCharset::utf8 : MessageCharset::shift_jis;
}

}  // namespace murke
