// Generated CRL files for the round trip: every opcode family, every operand
// form with labels, externals and run-time routines, every string form,
// every cut-off ending, and one file per listed exception.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "support/crl_builder.hpp"

namespace murke::test {

// Writes code with relocated words that refer to named positions.
struct CodeWriter {
    Bytes code;
    std::vector<std::uint16_t> relocations;
    std::map<std::string, std::uint16_t> labels;
    std::multimap<std::string, std::uint16_t> uses;  // label -> offset of the word

    // Starts behind a jump table for `needed` functions (none: no table).
    explicit CodeWriter(std::size_t needed = 0);
    CodeWriter& op(std::initializer_list<std::uint8_t> bytes);
    CodeWriter& text(const std::string& bytes);
    CodeWriter& at(const std::string& label);   // `label` is the current offset
    CodeWriter& ref(const std::string& label);  // a relocated word holding the label's offset
    CodeWriter& word(std::uint16_t value);      // a relocated word holding `value`
    ModuleSpec module(const std::vector<std::string>& needed = {}) const;
};

struct GeneratedFile {
    std::string name;
    Bytes file;
};

// The files whose every function must round-trip as the listing stands.
std::vector<GeneratedFile> generated_files();

// Files whose functions each need the one listed exception of their name.
GeneratedFile reserved_name_file();
GeneratedFile target_below_zero_file();
GeneratedFile leading_quote_file();

}  // namespace murke::test
