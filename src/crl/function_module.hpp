// One function module of a CRL file: needed functions, code, relocation list.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "crl/little_endian.hpp"
#include "crl/record_source.hpp"
#include "murke/load_error.hpp"

namespace murke {

inline constexpr std::uint16_t max_labels = 2000;  // as LoadError::too_many_labels says
inline constexpr std::size_t record_size = 128;
inline constexpr std::size_t first_code_buffer_size = 10000;
// The record reads of a module with many relocation entries and code near its
// limit reach up to 220 bytes past `code_buffer_size`; this room keeps them
// inside the buffer.
inline constexpr std::size_t code_buffer_slack = 256;
// A module offset is a 16-bit word, and a module's reads fill at most the
// code buffer and its slack, from an offset below 64 KiB: no read of a CRL
// file reaches past this many bytes.
inline constexpr std::size_t crl_file_reach = 0x10000 + first_code_buffer_size + code_buffer_slack;
inline constexpr std::uint16_t relocation_end = 0xFFFF;
// Relocation entries and label entries: max_labels, then room for the end.
inline constexpr std::size_t label_slots = max_labels + 1;

// The longest code a code buffer of `code_buffer_size` bytes takes beside the
// relocation list and the record reads (5868 bytes with the full buffer).
constexpr std::size_t largest_code_length(std::size_t code_buffer_size) {
    constexpr std::size_t room_beside_code = label_slots * 2 + 130;
    return code_buffer_size > room_beside_code ? code_buffer_size - room_beside_code : 0;
}

struct FunctionModule {
    std::vector<std::string> externals;  // the needed-function list, in order
    bool has_externals = false;
    std::uint16_t code_length = 0;
    std::uint16_t jump_table_end = 0;
    std::vector<std::uint16_t> relocations;  // kept entries, then relocation_end
    std::uint16_t relocation_count = 0;

    std::size_t code_buffer_size = first_code_buffer_size;
    std::vector<std::uint8_t> code_buffer;  // code_buffer_size + code_buffer_slack bytes
    std::size_t loaded = 0;  // bytes of code_buffer filled by the latest reads
    std::array<std::uint8_t, record_size> record_buffer{};
};


// Byte `offset` of the buffer as the latest load left it; 0 for any byte that
// load did not read.
inline std::uint8_t code_byte(const FunctionModule& module, std::size_t offset) {
    return offset < module.loaded ? module.code_buffer[offset] : 0;
}

inline std::uint16_t code_word(const FunctionModule& module, std::size_t offset) {
    return little_endian_word(code_byte(module, offset), code_byte(module, offset + 1));
}

inline std::size_t external_count(const FunctionModule& module) {
    return module.externals.size();
}

// Reads `count` records from the source's position into the code buffer from
// `offset` on, each through the record buffer. Bytes past the end of the file
// are zero; no record is placed past the buffer. Answers the bytes the file
// gave; module.loaded covers every record placed.
std::size_t read_records(FunctionModule& module, RecordSource& source, std::size_t count, std::size_t offset);

// Gives `module` its relocation list and a code buffer of `code_buffer_size`
// bytes (and the slack); throws std::bad_alloc when memory is short.
void reserve_function_module(FunctionModule& module, std::size_t code_buffer_size);

// Reads the module at `module_offset` of `source` into `module`, replacing the
// one it held; nothing when it is loaded. A module without its buffers gets
// them first, for a code buffer of `module.code_buffer_size`.
[[nodiscard]] std::optional<LoadError> load_module(RecordSource& source, std::uint16_t module_offset,
                                                   FunctionModule& module);

// Forgets the current function's module; the buffers stay.
void clear_module(FunctionModule& module);

}  // namespace murke
