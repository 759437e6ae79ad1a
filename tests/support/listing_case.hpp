// One row of a listing table: code bytes, the exact lines they print, the
// options of the run and the relocation entries of the code. Tables
// instantiate the ListingTable fixture.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "support/crl_builder.hpp"

namespace murke::test {

struct ListingCase {
    Bytes code;
    std::string lines;
    std::vector<std::string> options = {};
    std::vector<std::uint16_t> relocations = {};
};

inline void PrintTo(const ListingCase& c, std::ostream* os) {
    for (const std::string& option : c.options) *os << option << ' ';
    for (const auto b : c.code) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X ", b);
        *os << hex;
    }
    for (const std::uint16_t offset : c.relocations) *os << "reloc " << offset << ' ';
}

// The same rows, each run with `options`.
inline std::vector<ListingCase> with_options(std::vector<ListingCase> rows, const std::vector<std::string>& options) {
    for (ListingCase& row : rows) row.options = options;
    return rows;
}

class ListingTable : public ::testing::TestWithParam<ListingCase> {};

}  // namespace murke::test
