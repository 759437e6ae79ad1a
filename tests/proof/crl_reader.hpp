// A reader of CRL files for the proof tests, written apart from the loader in
// src/ so that the tests do not take the loader's word for what a module holds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/crl_builder.hpp"

namespace murke::test {

struct CrlFunction {
    std::string name;
    std::vector<std::string> needed;
    Bytes code;                              // jump table included
    std::vector<std::uint16_t> relocations;  // the kept entries: the jump table's own one dropped
    std::uint16_t jump_table_end = 0;        // 3n + 3 with n needed functions, else 0
};

// Every function of a well-formed CRL file in directory order, or nothing when
// the file is damaged (truncated, no terminator, a module past its end).
std::optional<std::vector<CrlFunction>> read_crl(const Bytes& file);

// The word a relocation entry points at, as the listing's label stands for
// it; bytes outside the code count as zero.
std::uint16_t relocated_word(const CrlFunction& function, std::uint16_t offset);

// The target offset of each label number, numbered by first occurrence in the
// relocation list.
std::vector<std::uint16_t> label_targets(const CrlFunction& function);

}  // namespace murke::test
