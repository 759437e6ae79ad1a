// Whole transfers on a file descriptor, carried on over short counts and interrupted calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace murke {

// Writes every byte; false as soon as a write fails.
bool write_all(int fd, std::span<const std::uint8_t> bytes);

enum class WriteResult { done, failed, interrupted };
// Writes every byte unless an interrupt signal (SIGINT) is pending or breaks
// into a write that waits (a full pipe, a stopped terminal): the run is
// about to stop, and the rest is not waited for.
WriteResult write_unless_interrupted(int fd, std::span<const std::uint8_t> bytes);
// The same, but gives up once any interrupt arrived in this run, taken or
// not: after Ctrl-C nothing more goes out, and nothing waits for a reader.
WriteResult write_until_interrupt(int fd, std::span<const std::uint8_t> bytes);

// Reads until `into` is full, the end of the file or an error; gives the count read.
std::size_t read_full(int fd, std::span<std::uint8_t> into);

}  // namespace murke
