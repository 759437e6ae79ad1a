// Builds CRL files for tests from a plain description of their functions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace murke::test {

using Bytes = std::vector<std::uint8_t>;

struct ModuleSpec {
    std::vector<std::string> needed = {};         // the needed-function list
    Bytes code = {};                              // the whole code, jump table included
    std::vector<std::uint16_t> relocations = {};  // the entries that are kept
    // The stored count when it must differ from what the entries give.
    std::optional<std::uint16_t> stored_count = {};
};

struct FunctionSpec {
    std::string name;
    ModuleSpec module = {};
};

// The module as stored: list, zero, length, code, count, entries. With a
// needed list the jump table's own entry (offset 1) is stored first.
Bytes module_bytes(const ModuleSpec& module);
// The directory entries for `names` at `offsets`, then the 0x80 terminator.
Bytes directory_bytes(const std::vector<std::string>& names, const std::vector<std::uint16_t>& offsets);
// A whole file: the directory, the modules from 0x205 on, padded to records.
Bytes build_crl(const std::vector<FunctionSpec>& functions);
// A jump table for `n` needed functions: 3n + 3 bytes of JP 0000H.
Bytes jump_table(std::size_t n);
// `code` behind the jump table for the needed list of `module`.
Bytes with_jump_table(std::size_t n, const Bytes& code);
Bytes text_bytes(const std::string& text);
// Each byte 00-FF in turn behind `prefix`, followed by `tail`.
Bytes every_byte(const Bytes& prefix, const Bytes& tail);

}  // namespace murke::test
