// Deterministic Z80 code for the benchmark files.
#include "code_writer.hpp"

#include <array>

namespace murke::bench {

namespace {

// The count in the type must change with the list: std::array fills a shorter list up with 00H,
// and in the tables for prefixed opcodes pick would then draw a form that is not listed.
constexpr std::array<std::uint8_t, 23> single_byte_ops = {
    0xEB, 0x09, 0x19, 0x29, 0x39, 0x07, 0x0F, 0x17, 0x1F, 0x27, 0x2F, 0x37,
    0x3F, 0xE3, 0xF9, 0xD9, 0x08, 0x02, 0x0A, 0x12, 0x1A, 0xE9, 0x00};
constexpr std::array<std::uint8_t, 8> push_pop_ops = {0xC5, 0xD5, 0xE5, 0xF5, 0xC1, 0xD1, 0xE1, 0xF1};
constexpr std::array<std::uint8_t, 8> word_ops = {0x01, 0x11, 0x21, 0x31, 0x22, 0x2A, 0x32, 0x3A};
constexpr std::array<std::uint8_t, 5> relative_ops = {0x18, 0x20, 0x28, 0x30, 0x38};
// ED group: the documented two-byte forms, then the four-byte loads.
constexpr std::array<std::uint8_t, 38> ed_two_byte_ops = {
    0x40, 0x48, 0x50, 0x58, 0x60, 0x68, 0x78, 0x41, 0x49, 0x51, 0x59, 0x61, 0x69,
    0x79, 0x42, 0x52, 0x62, 0x72, 0x4A, 0x5A, 0x6A, 0x7A, 0x44, 0x45, 0x4D, 0x46,
    0x56, 0x5E, 0x47, 0x4F, 0x57, 0x5F, 0x67, 0x6F, 0xB0, 0xB8, 0xA0, 0xB1};
constexpr std::array<std::uint8_t, 6> ed_word_ops = {0x43, 0x53, 0x73, 0x4B, 0x5B, 0x7B};
// DD/FD group: forms with a displacement, with a displacement and a byte,
// with a word, and alone.
constexpr std::array<std::uint8_t, 24> index_displacement_ops = {
    0x46, 0x4E, 0x56, 0x5E, 0x66, 0x6E, 0x7E, 0x70, 0x71, 0x72, 0x73, 0x74,
    0x75, 0x77, 0x86, 0x8E, 0x96, 0x9E, 0xA6, 0xAE, 0xB6, 0xBE, 0x34, 0x35};
constexpr std::array<std::uint8_t, 3> index_word_ops = {0x21, 0x22, 0x2A};
constexpr std::array<std::uint8_t, 10> index_single_ops = {0x23, 0x2B, 0x09, 0x19, 0x29,
                                                           0x39, 0xE5, 0xE1, 0xE3, 0xF9};

template <std::size_t N>
std::uint8_t pick(Rng& rng, const std::array<std::uint8_t, N>& ops) {
    return ops[random_below(rng, N)];
}

std::uint8_t random_byte(Rng& rng) { return static_cast<std::uint8_t>(random_below(rng, 256)); }

// Data and far addresses: above every run-time routine, so that no call
// takes inline operands.
std::uint16_t far_address(Rng& rng) { return static_cast<std::uint16_t>(0x1000 + random_below(rng, 0xE000)); }

// The subtraction wraps in std::size_t and the cast keeps the low byte, which is the two's
// complement value: a draw of 0 gives E0H (-32), a draw of 63 gives 1FH (+31).
std::uint8_t displacement(Rng& rng) { return static_cast<std::uint8_t>(random_below(rng, 64) - 32); }

std::uint8_t register_load(Rng& rng) {
    const auto op = static_cast<std::uint8_t>(0x40 + random_below(rng, 64));
    // 76H lies inside the block of register loads. Its share goes to 7EH, LD A,(HL), which
    // therefore comes up twice as often as the others.
    return op == 0x76 ? 0x7E : op;  // no HALT
}

// CB group without the undocumented shift row 30H-37H.
std::uint8_t cb_operation(Rng& rng) {
    // 248 draws stand for the 256 codes less one row of 8: 2FH stays, 30H becomes 38H and F7H
    // becomes FFH.
    const auto op = static_cast<std::uint8_t>(random_below(rng, 248));
    return op >= 0x30 ? static_cast<std::uint8_t>(op + 8) : op;
}

void put_index(CodeWriter& w, Rng& rng) {
    const std::uint8_t prefix = random_below(rng, 3) == 0 ? 0xFD : 0xDD;
    switch (random_below(rng, 10)) {
    case 0: case 1: case 2: case 3:
        // A braced list is evaluated from left to right, so the opcode is drawn before the
        // displacement with every compiler. Plain function arguments would leave the order open.
        put_bytes(w, {prefix, pick(rng, index_displacement_ops), displacement(rng)});
        break;
    case 4: put_bytes(w, {prefix, 0x36, displacement(rng), random_byte(rng)}); break;
    case 5:
        put_bytes(w, {prefix, pick(rng, index_word_ops)});
        put_word(w, far_address(rng));
        break;
    case 6: case 7: {
        // Rotates, shifts and bit operations on (IX+d): the register digit is 6.
        const auto op = static_cast<std::uint8_t>((cb_operation(rng) & 0xF8) | 6);
        // In this form the displacement stands before the operation byte. An operation drawn as
        // 41H has become 46H, which is BIT 0,(IX+d).
        put_bytes(w, {prefix, 0xCB, displacement(rng), op});
        break;
    }
    default: put_bytes(w, {prefix, pick(rng, index_single_ops)}); break;
    }
}

void put_ed(CodeWriter& w, Rng& rng) {
    if (random_below(rng, 4) == 0) {
        put_bytes(w, {0xED, pick(rng, ed_word_ops)});
        put_word(w, far_address(rng));
    } else {
        put_bytes(w, {0xED, pick(rng, ed_two_byte_ops)});
    }
}

}  // namespace

std::uint32_t next_random(Rng& rng) {
    // Unsigned arithmetic wraps at 2^64, which is the generator's modulus. The low bits of such a
    // generator repeat after short periods, so the result is the upper 31 bits.
    rng.state = rng.state * 6364136223846793005u + 1442695040888963407u;
    return static_cast<std::uint32_t>(rng.state >> 33);
}

// `bound` must not be 0, the divisor of the remainder. Each call takes one draw, so a call added
// or removed anywhere shifts all later choices from the same Rng.
std::size_t random_below(Rng& rng, std::size_t bound) { return next_random(rng) % bound; }

std::uint16_t here(const CodeWriter& w) { return static_cast<std::uint16_t>(w.code.size()); }

void put_bytes(CodeWriter& w, std::initializer_list<std::uint8_t> bytes) {
    w.code.insert(w.code.end(), bytes.begin(), bytes.end());
}

void put_word(CodeWriter& w, std::uint16_t word) {
    put_bytes(w, {static_cast<std::uint8_t>(word & 0xFF), static_cast<std::uint8_t>(word >> 8)});
}

// Both bytes must exist already, as the index is not checked. The relocation list is left alone,
// so a word from put_relocated keeps its entry when its target is filled in.
void patch_word(CodeWriter& w, std::uint16_t offset, std::uint16_t word) {
    w.code[offset] = static_cast<std::uint8_t>(word & 0xFF);
    w.code[offset + 1u] = static_cast<std::uint8_t>(word >> 8);
}

// The entry names the word and not the opcode: with the opcode at offset 10 it is 11. Code is only
// appended, so the entries come out in increasing order.
std::uint16_t put_relocated(CodeWriter& w, std::uint8_t opcode, std::uint16_t target) {
    put_bytes(w, {opcode});
    const std::uint16_t at = here(w);
    w.relocations.push_back(at);
    put_word(w, target);
    return at;
}

// Each case must stay at one byte: library_function computes its DJNZ distance from the number of
// calls, 3 of them giving FBH, five bytes back.
void put_one_byte_filler(CodeWriter& w, Rng& rng) {
    switch (random_below(rng, 8)) {
    case 0: case 1: case 2: put_bytes(w, {register_load(rng)}); break;
    case 3: put_bytes(w, {static_cast<std::uint8_t>(0x80 + random_below(rng, 64))}); break;
    case 4: put_bytes(w, {static_cast<std::uint8_t>(0x03 + 8 * random_below(rng, 8))}); break;  // INC/DEC rr
    case 5: {  // INC/DEC r; the two draws in a fixed order
        const std::size_t r = random_below(rng, 8);
        put_bytes(w, {static_cast<std::uint8_t>(0x04 + 8 * r + random_below(rng, 2))});
        break;
    }
    case 6: put_bytes(w, {pick(rng, push_pop_ops)}); break;
    default: put_bytes(w, {pick(rng, single_byte_ops)}); break;
    }
}

// One draw picks the group by percentage. size_function stops calling this when fewer than 4 bytes
// are left, so a longer form here would overrun its length.
void put_filler(CodeWriter& w, Rng& rng) {
    const std::size_t kind = random_below(rng, 100);
    if (kind < 45) {
        put_one_byte_filler(w, rng);
    } else if (kind < 55) {
        put_bytes(w, {static_cast<std::uint8_t>(0x06 + 8 * random_below(rng, 8)), random_byte(rng)});  // LD r,n
    } else if (kind < 61) {
        put_bytes(w, {static_cast<std::uint8_t>(0xC6 + 8 * random_below(rng, 8)), random_byte(rng)});  // ALU n
    } else if (kind < 69) {
        put_bytes(w, {pick(rng, word_ops)});
        put_word(w, far_address(rng));
    } else if (kind < 74) {
        put_bytes(w, {random_below(rng, 4) == 0 ? std::uint8_t{0x10} : pick(rng, relative_ops), displacement(rng)});
    } else if (kind < 78) {
        // JP cc,nn, CALL cc,nn and CALL nn far away; RET cc.
        switch (random_below(rng, 4)) {
        case 0: put_bytes(w, {static_cast<std::uint8_t>(0xC2 + 8 * random_below(rng, 8))}); break;
        case 1: put_bytes(w, {static_cast<std::uint8_t>(0xC4 + 8 * random_below(rng, 8))}); break;
        case 2: put_bytes(w, {0xCD}); break;
        // RET cc has no operand, so it must leave before the address below is written.
        default: put_bytes(w, {static_cast<std::uint8_t>(0xC0 + 8 * random_below(rng, 8))}); return;
        }
        // The address is absolute, so it goes through put_word and gets no relocation entry.
        put_word(w, far_address(rng));
    } else if (kind < 86) {
        put_bytes(w, {0xCB, cb_operation(rng)});
    } else if (kind < 92) {
        put_ed(w, rng);
    } else {
        put_index(w, rng);
    }
}

}  // namespace murke::bench
