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

namespace murke {

inline constexpr std::uint16_t max_labels = 2000;
inline constexpr std::size_t record_size = 128;
inline constexpr std::size_t first_code_buffer_size = 10000;
// The record reads of a module with many relocation entries and code near its
// limit reach up to 220 bytes past `code_buffer_size`; this room keeps them
// inside the buffer.
inline constexpr std::size_t code_buffer_slack = 256;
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

// Why a module was not loaded; the caller turns each into its message.
enum class LoadError {
    seek_to_module,        // the seek to the module failed
    needed_name_too_long,  // a needed-function name longer than a slot holds
    needed_list_too_long,  // the needed-function list does not end inside the code buffer
    function_too_large,    // the code does not fit the code buffer
    seek_to_code,          // the seek to the code failed
    too_many_labels,       // more than max_labels relocation entries kept
    file_cut_off,          // the file ends before the code or the relocation list does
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
