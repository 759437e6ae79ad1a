// The shape of a fuzz input: four bytes that choose the options and the
// platform's behaviour, then the bytes of the CRL file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "support/fake_platform.hpp"

namespace murke::fuzz {

inline constexpr std::size_t control_bytes = 4;
// The longest input, the -max_len of the run on the large seeds (.ci/run): a
// file as large as 16-bit module offsets reach, 64 KiB, behind the control
// bytes.
inline constexpr std::size_t max_input_size = control_bytes + 0x10000;

// Byte 0: one option per bit.
enum ControlFlag : std::uint8_t {
    option_list = 0x01,        // -L
    option_8080 = 0x02,        // -I
    option_no_strings = 0x04,  // -N
    option_katakana = 0x08,    // -K
    option_file = 0x10,        // an output file
    option_append = 0x20,      // -A, onto an earlier listing
    option_quiet = 0x40,       // -G
    option_select = 0x80,      // -- with a name chosen by byte 1
};

// Byte 1 bits 0-1: the name after "--"; bit 2: "-O" with bytes 2 and 3 as
// the origin; bit 3: -E. Byte 3 bit 7: a disk of 16 * (bits 0-6) bytes; bit 6: memory
// of 140000 + 2000 * (bits 0-3) bytes, around what the tables and a code
// buffer take; bit 5: the keys Ctrl-S, another key, Ctrl-S, Ctrl-C; bit 4:
// the file comes from standard input, named "-".
inline constexpr std::uint8_t byte1_origin = 0x04;
inline constexpr std::uint8_t byte1_complete = 0x08;

struct FuzzRun {
    std::vector<std::string> arguments;
    test::FakePlatform platform;
};

// The run that `data` describes; the file is "T.CRL" on the platform (and
// standard input under byte 3 bit 4).
void prepare_run(std::span<const std::uint8_t> data, FuzzRun& run);

// The four control bytes in front of `file`.
std::vector<std::uint8_t> fuzz_input(std::uint8_t flags, std::uint8_t byte1, std::uint8_t byte2,
                                     std::uint8_t byte3, const std::vector<std::uint8_t>& file);

}  // namespace murke::fuzz
