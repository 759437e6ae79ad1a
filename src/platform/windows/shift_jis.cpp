// utf8_to_shift_jis through the Windows code page 932.
#include "platform/shift_jis.hpp"

#include "platform/windows/wide_text.hpp"

namespace murke {

// A text with a character that code page 932 lacks stays UTF-8 as a whole:
// WideCharToMultiByte does not tell where the first such character lies.
std::string utf8_to_shift_jis(std::string_view utf8) {
    std::string converted;
    return narrow(widen(utf8, utf8_code_page), shift_jis_code_page, converted) ? converted : std::string(utf8);
}

}  // namespace murke
