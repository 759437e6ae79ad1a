// Compile-time checks of the opcode tables.
#pragma once

#include <array>
#include <cstddef>

namespace murke {

// A row left out of a table reads as an empty plain row.
template <typename Row, std::size_t n>
constexpr bool every_row_filled(const std::array<Row, n>& rows) {
    for (const Row& row : rows) {
        if (row.form == decltype(row.form)::plain && row.text.empty()) return false;
    }
    return true;
}

}  // namespace murke
