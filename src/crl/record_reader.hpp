// Reading the input file in records of 128 bytes into the code buffer.
#pragma once

#include <cstddef>

#include "platform/platform.hpp"

namespace murke {

struct RunContext;

// Reads `count` records from the file's position into the code buffer from
// `offset` on, each through the record buffer. Bytes past the end of the file
// are zero; no record is placed past the buffer. Answers the bytes the file
// gave; module.loaded covers every record placed.
std::size_t read_records(RunContext& ctx, InputFile& file, std::size_t count, std::size_t offset);

}  // namespace murke
