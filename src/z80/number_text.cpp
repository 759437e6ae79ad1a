#include "z80/number_text.hpp"

#include <cstdio>

namespace murke {

namespace {

// Short texts are formatted into a fixed buffer with constant formats only.
template <typename... Args>
std::string formatted(const char* format, Args... args) {
    char text[24];
    const int n = std::snprintf(text, sizeof text, format, args...);
    return std::string(text, static_cast<std::size_t>(n));
}

}  // namespace

std::string hex_number(unsigned value) { return formatted("0%XH", value); }

std::string hex_word(std::uint8_t high, std::uint8_t low) {
    return formatted("0%X%02XH", unsigned{high}, unsigned{low});
}

std::string label_reference(unsigned number) { return formatted("Z%04u", number); }

std::string label_definition(unsigned number) { return formatted("Z%04u:", number); }

std::string relative_distance(char sign, int magnitude) { return formatted("$%c%dD", sign, magnitude); }

}  // namespace murke
