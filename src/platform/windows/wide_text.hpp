// Text between the program's byte strings and the UTF-16 of the Win32 calls.
#pragma once

#include <string>
#include <string_view>

namespace murke {

inline constexpr unsigned utf8_code_page = 65001;
inline constexpr unsigned shift_jis_code_page = 932;

// `bytes` read in `code_page`; a byte that is no character of it becomes a
// replacement character.
std::wstring widen(std::string_view bytes, unsigned code_page);
// `text` written in `code_page`; false when a character has no bytes there.
bool narrow(std::wstring_view text, unsigned code_page, std::string& into);

// The length of the longest start of `bytes` that ends on a whole character
// of `code_page`: a console write must not split a two-byte Shift-JIS
// character or a UTF-8 sequence between two buffers.
std::size_t whole_characters(std::string_view bytes, unsigned code_page);

}  // namespace murke
