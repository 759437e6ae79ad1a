// Reading a CRL file in records of 128 bytes into the code buffer.
#pragma once

#include <cstddef>

#include "crl/function_module.hpp"
#include "crl/record_source.hpp"

namespace murke {

// Reads `count` records from the source's position into the code buffer from
// `offset` on, each through the record buffer. Bytes past the end of the file
// are zero; no record is placed past the buffer. Answers the bytes the file
// gave; module.loaded covers every record placed.
std::size_t read_records(FunctionModule& module, RecordSource& source, std::size_t count, std::size_t offset);

}  // namespace murke
