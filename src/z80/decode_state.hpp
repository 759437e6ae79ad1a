// The decoder's state for the function being decoded.
#pragma once

#include <array>
#include <cstdint>

namespace murke {

// Which bytes of an instruction were read before the byte being fetched;
// a cut-off instruction prints them as its "DB" line.
enum class Pending : std::uint8_t {
    none,            // at an instruction boundary
    byte1,           // opcode or DD/FD prefix
    bytes_1_2,       // opcode and byte 2
    cb_prefix,       // CBH alone
    ed_prefix,       // EDH alone
    ed_byte_2,       // EDH and byte 2
    ed_bytes_2_3,    // EDH, byte 2 and byte 3
    bytes_1_2_3,     // DD/FD, byte 2 and byte 3
    inline_first,    // first byte of a run-time routine's inline word, on its own line
};

struct DecodeState {
    std::uint16_t pc = 0;
    std::uint16_t insn_start = 0;
    std::uint16_t reloc_cursor = 0;
    std::array<std::uint8_t, 5> byte{};  // byte[1] to byte[4], named by position
    std::uint8_t oct_hi = 0;
    std::uint8_t oct_mid = 0;
    std::uint8_t oct_lo = 0;
    char disp_sign = '+';
    int disp_magnitude = 0;
    bool relative_branch = false;
    bool after_jump = false;
};

}  // namespace murke
