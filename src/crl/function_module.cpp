// Loading one function module: needed-function list, code length, code and
// relocation list, read in records through the code buffer.
#include "crl/function_module.hpp"

#include <algorithm>

#include "crl/stored_names.hpp"

namespace murke {

namespace {

constexpr std::size_t list_records = 5;

// Reads the needed-function list into m.externals and gives the offset of
// the code length behind its zero. Reads further records while the list, its
// zero and the code length are not all in the buffer.
std::optional<LoadError> read_needed_functions(RecordSource& source, FunctionModule& m, std::size_t& p) {
    std::size_t read_end = list_records * record_size;
    read_records(m, source, list_records, 0);
    std::string name;
    for (p = 0;; ++p) {
        while (p + 2 >= read_end) {
            if (read_end + record_size > m.code_buffer_size) return LoadError::needed_list_too_long;
            read_records(m, source, 1, read_end);
            read_end += record_size;
        }
        const std::uint8_t b = m.code_buffer[p];
        if (b == 0) break;
        name += name_character(b);
        if (name.size() > function_name_limit) return LoadError::needed_name_too_long;
        if (ends_name(b)) {
            m.externals.push_back(name_in_slot(name));
            name.clear();
            m.has_externals = true;
        }
    }
    ++p;
    return std::nullopt;
}

}  // namespace

void reserve_function_module(FunctionModule& module, std::size_t code_buffer_size) {
    module.relocations.assign(label_slots, relocation_end);
    module.code_buffer.assign(code_buffer_size + code_buffer_slack, 0);
    module.code_buffer_size = code_buffer_size;
}

std::optional<LoadError> load_module(RecordSource& source, std::uint16_t module_offset, FunctionModule& m) {
    if (m.relocations.size() < label_slots || m.code_buffer.size() < m.code_buffer_size + code_buffer_slack) {
        reserve_function_module(m, m.code_buffer_size);
    }
    clear_module(m);
    if (!source.seek(module_offset)) return LoadError::seek_to_module;
    m.loaded = 0;
    std::size_t p = 0;
    if (const auto error = read_needed_functions(source, m, p)) return error;
    const std::uint16_t length = code_word(m, p);
    if (length > largest_code_length(m.code_buffer_size)) return LoadError::function_too_large;
    m.code_length = length;
    if (!source.seek(static_cast<std::uint16_t>(module_offset + p + 2))) return LoadError::seek_to_code;

    m.loaded = 0;
    // The file must hold the code, the relocation count and every stored
    // entry: a file cut off short of them is refused, not decoded as zeros.
    const std::size_t code_records = length / record_size + 2;
    std::size_t given = read_records(m, source, code_records, 0);
    if (given < length + 2u) return LoadError::file_cut_off;
    const std::uint16_t stored_count = code_word(m, length);
    std::uint16_t count = stored_count;
    std::size_t first_entry = length + 2u;
    if (m.has_externals) {
        // The first stored entry belongs to the jump table.
        count = static_cast<std::uint16_t>(count - 1);
        first_entry += 2;
    }
    if (count > max_labels) return LoadError::too_many_labels;
    given += read_records(m, source, (count + 2u) / 64 + 1, code_records * record_size);
    if (given < length + 2u + 2u * stored_count) return LoadError::file_cut_off;

    if (m.has_externals) m.jump_table_end = static_cast<std::uint16_t>(3 * external_count(m) + 3);
    for (std::size_t i = 0; i < count; ++i) m.relocations[i] = code_word(m, first_entry + 2 * i);
    m.relocations[count] = relocation_end;
    m.relocation_count = count;
    return std::nullopt;
}

void clear_module(FunctionModule& m) {
    m.externals.clear();
    m.has_externals = false;
    m.jump_table_end = 0;
    m.code_length = 0;
    m.relocation_count = 0;
}

std::size_t read_records(FunctionModule& m, RecordSource& source, std::size_t count, std::size_t offset) {
    std::size_t given = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = offset + i * record_size;
        if (at + record_size > m.code_buffer.size()) break;
        const std::size_t got = source.read(m.record_buffer);
        std::fill(m.record_buffer.begin() + static_cast<std::ptrdiff_t>(got), m.record_buffer.end(), 0);
        std::copy(m.record_buffer.begin(), m.record_buffer.end(), m.code_buffer.begin() + static_cast<std::ptrdiff_t>(at));
        m.loaded = std::max(m.loaded, at + record_size);
        given += got;
    }
    return given;
}

}  // namespace murke
