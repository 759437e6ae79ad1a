// One row of a listing table: code bytes and the exact lines they print.
#pragma once

#include <cstdio>
#include <ostream>
#include <string>

#include "support/crl_builder.hpp"

namespace murke::test {

struct ListingCase {
    Bytes code;
    std::string lines;
};

inline void PrintTo(const ListingCase& c, std::ostream* os) {
    for (const auto b : c.code) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X ", b);
        *os << hex;
    }
}

}  // namespace murke::test
