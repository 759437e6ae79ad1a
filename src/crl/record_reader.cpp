/*
 * Moves a file into the code buffer record by record, through a buffer that pads short reads with
 * zeros.
 */
#include "crl/record_reader.hpp"

#include <algorithm>

namespace murke {

std::size_t read_records(FunctionModule& m, RecordSource& source, std::size_t count, std::size_t offset) {
    std::size_t given = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = offset + i * record_size;
        if (at + record_size > m.code_buffer.size()) break;
        const std::size_t got = source.read(m.record_buffer);
        // The buffer still holds the previous record, whose tail would otherwise land in the code
        // after a short read.
        std::fill(m.record_buffer.begin() + static_cast<std::ptrdiff_t>(got), m.record_buffer.end(), 0);
        std::copy(m.record_buffer.begin(), m.record_buffer.end(), m.code_buffer.begin() + static_cast<std::ptrdiff_t>(at));
        m.loaded = std::max(m.loaded, at + record_size);
        given += got;
    }
    return given;
}

}  // namespace murke
