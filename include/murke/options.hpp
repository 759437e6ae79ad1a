// The options of the command line that change a listing: those of the
// decoder and those of the string recognition.
#pragma once

#include <cstdint>

namespace murke {

struct DecodeOptions {
    bool only_8080 = false;         // -I: every Z80-only opcode as a DB line
    std::uint16_t origin = 0x0100;  // -O: where the run-time routines' distances count from
    // -E: the listing complete for re-assembly: every relocated word found by
    // its offset and shown as a word, every label defined.
    bool complete = false;
};

struct StringOptions {
    bool no_strings = false;        // -N: no string recognition
    bool katakana_strings = false;  // -K: half-width katakana count as text
};

struct ListingOptions {
    DecodeOptions decode;
    StringOptions strings;
};

}  // namespace murke
