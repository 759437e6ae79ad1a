// Whole transfers on a file descriptor, carried on over short counts and interrupted calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/byte_source.hpp"

namespace murke {

// Writes every byte; false as soon as a write fails.
bool write_all(int fd, std::span<const std::uint8_t> bytes);

enum class WriteResult { done, failed, interrupted };
// Writes every byte unless an interrupt signal (SIGINT) is pending or breaks
// into a write that waits (a full pipe, a stopped terminal): the run is
// about to stop, and the rest is not waited for. Once any interrupt arrived
// in this run, a wait for room on a descriptor that does not wait (one of
// `open_own_writer`) lasts a second at most, so that the stop message cannot
// hold the run for good on a reader that has stopped reading.
WriteResult write_unless_interrupted(int fd, std::span<const std::uint8_t> bytes);
// The same, but gives up once any interrupt arrived in this run, taken or
// not: after Ctrl-C nothing more goes out, and nothing waits for a reader.
WriteResult write_until_interrupt(int fd, std::span<const std::uint8_t> bytes);

// A descriptor of this process's own, that never waits, for the pipe, named
// pipe or terminal open on `fd`; -1 for any other file, or where it cannot be
// had. Through it the waits for room happen in the write loops above, where
// SIGINT can always end them; on a blocking descriptor an interrupt that
// comes just before write(2) would leave that call waiting. It is a new open
// of the same file (through /proc/self/fd): O_NONBLOCK set on `fd` itself
// would hold for every process that shares it, such as the shell.
int open_own_writer(int fd);

// Reads until `into` is full, the end of the file or an error; gives the
// count read, and whether an error ended it.
ReadResult read_until_full(int fd, std::span<std::uint8_t> into);

}  // namespace murke
