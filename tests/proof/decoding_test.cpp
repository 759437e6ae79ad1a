// MURKE-x's decoding of the whole opcode space checked against binutils'
// objdump, with and without "-I". Only the differences in the tables below
// are allowed, each for the reason given.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <set>

#include "proof/external_tool.hpp"
#include "proof/opcode_space.hpp"
#include "support/run_helpers.hpp"
#include "support/temp_dir.hpp"

namespace murke::test {
namespace {

// How MURKE-x shows an opcode that objdump decodes otherwise.
enum class Shown {
    bytes_and_comment,   // DB of the instruction's bytes, then ;* and the instruction objdump prints
    bytes_only,          // DB of the instruction's bytes, no comment; objdump prints an instruction
    prefix_with_opcode,  // DB of the prefix and the next byte; objdump shows the prefix alone
    prefix_and_opcode,   // DB of ED and the opcode; objdump prints a four-byte load
    jump_as_bytes,       // DB of a relative jump's two bytes; objdump prints the jump
};

struct Difference {
    Bytes lead;                   // the bytes in front of the byte that varies
    std::vector<unsigned> bytes;  // the values of that byte the row covers
    Shown shown;
    std::string_view reason;
};

std::vector<unsigned> range(unsigned first, unsigned last) {
    std::vector<unsigned> out;
    for (unsigned b = first; b <= last; ++b) out.push_back(b);
    return out;
}

std::vector<unsigned> all_but(const std::vector<unsigned>& kept) {
    std::vector<unsigned> out;
    for (unsigned b = 0; b < 256; ++b) {
        if (std::find(kept.begin(), kept.end(), b) == kept.end()) out.push_back(b);
    }
    return out;
}

// The bytes behind DD or FD that have an IX or IY form, documented or not.
const std::vector<unsigned> index_forms = {
    0x09, 0x19, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x29, 0x2A, 0x2B, 0x2C, 0x2D, 0x2E, 0x34, 0x35, 0x36, 0x39,
    0x44, 0x45, 0x46, 0x4C, 0x4D, 0x4E, 0x54, 0x55, 0x56, 0x5C, 0x5D, 0x5E, 0x60, 0x61, 0x62, 0x63, 0x64, 0x65,
    0x66, 0x67, 0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x6F, 0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x77, 0x7C,
    0x7D, 0x7E, 0x84, 0x85, 0x86, 0x8C, 0x8D, 0x8E, 0x94, 0x95, 0x96, 0x9C, 0x9D, 0x9E, 0xA4, 0xA5, 0xA6, 0xAC,
    0xAD, 0xAE, 0xB4, 0xB5, 0xB6, 0xBC, 0xBD, 0xBE, 0xCB, 0xE1, 0xE3, 0xE5, 0xE9, 0xF9};

// The undocumented instructions on IXH, IXL, IYH and IYL.
const std::vector<unsigned> index_halves = {
    0x24, 0x25, 0x26, 0x2C, 0x2D, 0x2E, 0x44, 0x45, 0x4C, 0x4D, 0x54, 0x55, 0x5C, 0x5D, 0x60, 0x61, 0x62,
    0x63, 0x64, 0x65, 0x67, 0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6F, 0x7C, 0x7D, 0x84, 0x85, 0x8C, 0x8D,
    0x94, 0x95, 0x9C, 0x9D, 0xA4, 0xA5, 0xAC, 0xAD, 0xB4, 0xB5, 0xBC, 0xBD};

// DD CB d op and FD CB d op with a register in the low octal digit of op.
std::vector<unsigned> register_copies() {
    std::vector<unsigned> out;
    for (unsigned b = 0; b < 256; ++b) {
        if ((b & 7) != 6) out.push_back(b);
    }
    return out;
}

std::vector<Difference> deliberate_differences() {
    const std::string_view halves =
        "undocumented instruction on a half of IX or IY: shown as its bytes so that it re-assembles "
        "anywhere, with the instruction as a ;* comment";
    const std::string_view no_index_form =
        "a prefix in front of a byte without an index form: the two bytes are one DB line, objdump "
        "takes the prefix alone and decodes the byte as the next instruction";
    const std::string_view copies =
        "undocumented form that also copies the result into a register, or an alias of BIT: shown "
        "as its bytes on two DB lines, without a comment";
    const std::string_view sll = "undocumented shift SLL on the indexed operand: shown as its bytes with a ;* comment";
    const std::string_view far_jump =
        "a distance of +128 or +129 does not fit the signed distance the listing prints, so the jump "
        "stays as its two bytes";
    std::vector<Difference> table = {
        {{}, {0xDD, 0xFD}, Shown::prefix_with_opcode,
         "the prefixes as first bytes, followed here by the operand byte 0FEH, which has no index "
         "form: as the DD and FD rows below"},
        {{0xCB}, range(0x30, 0x37), Shown::bytes_only,
         "undocumented shift SLL on a register: shown as its two bytes without a comment"},
        {{0xED}, {0x70}, Shown::bytes_and_comment, "undocumented IN F,(C): its bytes and a ;* comment"},
        {{0xED}, {0x71}, Shown::bytes_only, "undocumented OUT (C),0: shown as its bytes without a comment"},
        {{0xED}, {0x63, 0x6B}, Shown::prefix_and_opcode,
         "the ED forms of LD (nn),HL and LD HL,(nn): shown as ED and the opcode, and the address bytes "
         "are decoded as the next instructions, as the listing defines"},
        {{0xDD}, {0xCB}, Shown::bytes_only,
         "DD CB followed here by the operands 0FEH 12H: a register-copy form of the indexed CB group, as below"},
        {{0xFD}, {0xCB}, Shown::bytes_only,
         "FD CB followed here by the operands 0FEH 12H: a register-copy form of the indexed CB group, as below"},
        {{0xDD}, index_halves, Shown::bytes_and_comment, halves},
        {{0xFD}, index_halves, Shown::bytes_and_comment, halves},
        {{0xDD}, all_but(index_forms), Shown::prefix_with_opcode, no_index_form},
        {{0xFD}, all_but(index_forms), Shown::prefix_with_opcode, no_index_form},
        {{0xDD, 0xCB, 0xFE}, register_copies(), Shown::bytes_only, copies},
        {{0xFD, 0xCB, 0xFE}, register_copies(), Shown::bytes_only, copies},
        {{0xDD, 0xCB, 0xFE}, {0x36}, Shown::bytes_and_comment, sll},
        {{0xFD, 0xCB, 0xFE}, {0x36}, Shown::bytes_and_comment, sll},
    };
    for (const unsigned op : {0x10, 0x18, 0x20, 0x28, 0x30, 0x38}) {
        table.push_back({{static_cast<std::uint8_t>(op)}, {0x7E, 0x7F}, Shown::jump_as_bytes, far_jump});
    }
    return table;
}

const Difference* difference_for(const std::vector<Difference>& table, const OpcodeCase& c) {
    for (const Difference& d : table) {
        if (d.lead == c.lead && std::find(d.bytes.begin(), d.bytes.end(), c.last) != d.bytes.end()) return &d;
    }
    return nullptr;
}

Bytes first_bytes(const OpcodeCase& c, std::size_t n) { return Bytes(c.bytes.begin(), c.bytes.begin() + static_cast<std::ptrdiff_t>(n)); }

// Whether MURKE-x shows the case as the table row says.
bool shown_as(Shown shown, const OpcodeCase& c, const Decoded& m, const Decoded& o) {
    const bool objdump_decodes = o.raw.empty();
    switch (shown) {
    case Shown::bytes_and_comment: return objdump_decodes && m.raw == o.bytes && m.comment == o.text;
    case Shown::bytes_only: return objdump_decodes && m.raw == o.bytes && m.comment.empty();
    case Shown::prefix_with_opcode:
        return o.raw == first_bytes(c, 1) && m.raw == first_bytes(c, 2) && m.comment.empty();
    case Shown::prefix_and_opcode:
        return objdump_decodes && o.bytes.size() == 4 && m.raw == first_bytes(c, 2) && m.comment.empty();
    case Shown::jump_as_bytes: return objdump_decodes && m.raw == o.bytes && o.bytes.size() == 2;
    }
    return false;
}

std::string describe(const OpcodeCase& c, const Decoded& m, const Decoded& o) {
    return spaced_hex(c.bytes) + ": MURKE-x \"" + m.text + (m.comment.empty() ? "" : "\" ;* \"" + m.comment) +
           "\", objdump \"" + o.text + "\" (" + spaced_hex(o.bytes) + ")";
}

TEST(Decoding, AgreesWithObjdumpOverTheWholeOpcodeSpace) {
    MURKE_REQUIRE_TOOL(objdump, "z80-unknown-coff-objdump");
    std::vector<OpcodeCase> cases = opcode_space();
    const std::vector<OpcodeCase> distances = relative_distances();
    cases.insert(cases.end(), distances.begin(), distances.end());
    TempDir dir;
    const std::vector<Decoded> reference = objdump_decodings(cases, objdump, dir.path());
    ASSERT_EQ(reference.size(), cases.size()) << "objdump failed";

    const std::vector<Difference> table = deliberate_differences();
    std::set<const Difference*> rows_seen;
    std::size_t agreeing = 0;
    std::size_t differing = 0;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const OpcodeCase& c = cases[i];
        const Decoded m = murke_decoding(c);
        const Decoded& o = reference[i];
        ASSERT_FALSE(o.text.empty()) << spaced_hex(c.bytes) << ": objdump gave no line at the case";
        if (const Difference* d = difference_for(table, c)) {
            EXPECT_TRUE(shown_as(d->shown, c, m, o)) << describe(c, m, o) << "; expected: " << d->reason;
            rows_seen.insert(d);
            ++differing;
        } else {
            // Raw lines agree by their bytes, instructions by their text.
            const bool agree = m.raw.empty() ? m.text == o.text && m.comment.empty() : m.raw == o.raw;
            EXPECT_TRUE(agree) << describe(c, m, o);
            ++agreeing;
        }
    }
    EXPECT_EQ(rows_seen.size(), table.size()) << "a row of the table covers no case";
    std::cout << "compared " << cases.size() << " opcodes (" << opcode_space().size() << " of the opcode space, "
              << distances.size() << " jump distances): " << agreeing << " agree, " << differing
              << " differ as the " << table.size() << " rows of the deliberate-difference table say\n";
}

// The opcodes MURKE-x prints under -I as without it although the 8080 lacks them.
struct Only8080Difference {
    std::uint8_t opcode;
    std::string_view reason;
};
const std::vector<Only8080Difference> only_8080_differences = {
    {0xD9, "EXX is printed under -I as without it, as the listing defines"},
};
// Where pasmo's warnings are wrong about the 8080.
const std::vector<Only8080Difference> reference_mistakes = {
    {0xD3, "pasmo --w8080 warns on OUT (n),A, the Z80 spelling of the 8080's OUT n"},
};

TEST(Decoding, Under8080OnlyEveryZ80OnlyFirstByteIsADbLine) {
    MURKE_REQUIRE_TOOL(objdump, "z80-unknown-coff-objdump");
    MURKE_REQUIRE_TOOL(pasmo, "pasmo");
    const std::vector<OpcodeCase> cases = opcode_space();
    TempDir dir;
    const std::vector<Decoded> reference = objdump_decodings(cases, objdump, dir.path());
    ASSERT_EQ(reference.size(), cases.size()) << "objdump failed";

    // For each first byte, the first instruction objdump decodes from it (not
    // a defb), assembled by pasmo with its warnings on what the 8080 lacks.
    std::string source;
    std::vector<unsigned> line_byte(1, 0);
    for (unsigned b = 0; b < 256; ++b) {
        for (std::size_t i = 0; i < cases.size(); ++i) {
            if (cases[i].bytes[0] != b || !reference[i].raw.empty()) continue;
            // objdump gives jump targets as addresses; the case's address keeps them in reach.
            source += "\tORG\t" + std::to_string(case_address(i)) + "\n";
            line_byte.push_back(b);
            // The distance form goes back to an address for the assembler.
            std::string text = reference[i].text;
            const std::size_t dollar = text.find('$');
            if (dollar != std::string::npos) {
                text = text.substr(0, dollar) + std::to_string(case_address(i)) + text.substr(dollar + 1);
            }
            source += "\t" + text + "\n";
            line_byte.push_back(b);
            break;
        }
    }
    write_file(dir.file("i8080.asm"), source);
    const ProcessResult r = run_program({pasmo, "--w8080", "--bin", "i8080.asm", "i8080.bin"}, dir.path());
    const std::string said = r.out + r.err;
    ASSERT_EQ(r.status, 0) << said;
    std::set<unsigned> lacking;
    const std::string warning = "WARNING: not a 8080 instruction on line ";
    for (std::size_t at = 0; (at = said.find(warning, at)) != std::string::npos; at += warning.size()) {
        lacking.insert(line_byte.at(std::stoul(said.substr(at + warning.size()))));
    }
    for (const Only8080Difference& mistake : reference_mistakes) {
        EXPECT_EQ(lacking.erase(mistake.opcode), 1u) << mistake.reason;
    }
    EXPECT_EQ(lacking.size(), 12u);  // 08, DJNZ, five JR, EXX and the four prefixes

    for (unsigned b = 0; b < 256; ++b) {
        const OpcodeCase& c = cases[b];
        const Decoded with_i = murke_decoding(c, {"-I"});
        const bool listed = std::any_of(only_8080_differences.begin(), only_8080_differences.end(),
                                        [&](const Only8080Difference& d) { return d.opcode == b; });
        if (lacking.count(b) && !listed) {
            EXPECT_EQ(with_i.raw, first_bytes(c, 1)) << spaced_hex(c.bytes) << ": \"" << with_i.text << "\"";
        } else {
            EXPECT_EQ(listing_of(c.bytes, {"-I"}), listing_of(c.bytes)) << spaced_hex(c.bytes);
        }
    }
    std::cout << "compared " << cases.size() / 7 << " first bytes under -I: " << lacking.size()
              << " are Z80-only, " << only_8080_differences.size() << " deliberate difference\n";
}

}  // namespace
}  // namespace murke::test
