// Deterministic Z80 code for the benchmark files: a seeded generator and the
// instruction forms that compiled BDS C functions are made of.
#pragma once

#include <cstdint>
#include <vector>

#include "support/crl_builder.hpp"

namespace murke::bench {

using test::Bytes;

// A 64-bit linear congruential generator: the same seed gives the same files
// on every machine and compiler.
struct Rng {
    std::uint64_t state;
};

std::uint32_t next_random(Rng& rng);
// A number from 0 to `bound` - 1.
std::size_t random_below(Rng& rng, std::size_t bound);

// The code of one function as it grows, with the offsets of its relocated
// words in increasing order.
struct CodeWriter {
    Bytes code;
    std::vector<std::uint16_t> relocations;
};

std::uint16_t here(const CodeWriter& w);
void put_bytes(CodeWriter& w, std::initializer_list<std::uint8_t> bytes);
void put_word(CodeWriter& w, std::uint16_t word);
// The word `word` at `offset`, overwriting what is there.
void patch_word(CodeWriter& w, std::uint16_t offset, std::uint16_t word);
// `opcode` and a relocated word that points into the function itself;
// answers the offset of the word for a later patch.
std::uint16_t put_relocated(CodeWriter& w, std::uint8_t opcode, std::uint16_t target);

// One instruction of ordinary straight-line code, at most 4 bytes: loads,
// arithmetic, relative jumps, absolute jumps and calls far outside the
// function, and the CB, ED, DD and FD groups. Never RET or JP nn.
void put_filler(CodeWriter& w, Rng& rng);
// A filler instruction of exactly one byte.
void put_one_byte_filler(CodeWriter& w, Rng& rng);

}  // namespace murke::bench
