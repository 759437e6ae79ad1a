/*
 * Converts the text with one iconv call; without a converter the UTF-8 bytes come back unchanged.
 */
#include "platform/shift_jis.hpp"

#include <iconv.h>

namespace murke {

std::string utf8_to_shift_jis(std::string_view utf8) {
    const iconv_t converter = iconv_open("CP932", "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1)) return std::string(utf8);
    // Shift-JIS never takes more bytes than UTF-8 for the same text.
    std::string out(utf8.size(), '\0');
    char* in = const_cast<char*>(utf8.data());
    std::size_t in_left = utf8.size();
    char* to = out.data();
    std::size_t out_left = out.size();
    const std::size_t result = iconv(converter, &in, &in_left, &to, &out_left);
    iconv_close(converter);
    // One hiragana, 3 bytes in UTF-8 and 2 here, leaves out_left at 1.
    out.resize(out.size() - out_left);
    // A failed call leaves in at the first unconverted byte; the rest follows as UTF-8.
    if (result == static_cast<std::size_t>(-1)) out.append(in, in_left);
    return out;
}

}  // namespace murke
