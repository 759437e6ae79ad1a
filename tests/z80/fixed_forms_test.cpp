// Every opcode of every group: the instruction decoded with room behind it
// equals the one decoded at the very end of the code and the one the
// general path gives, and the listing's line from the fixed texts equals
// what the printer writes for the instruction.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "support/decoded_code.hpp"
#include "z80/decode_instruction.hpp"
#include "z80/opcode_table.hpp"
#include "z80/print_line.hpp"

namespace murke::test {
namespace {

// Every field of an instruction, to compare two of them.
std::string fields(const Instruction& insn) {
    std::string text = std::to_string(static_cast<int>(insn.status)) + " " +
                       std::string(mnemonic_name(insn.mnemonic)) + (insn.undocumented ? " undoc" : "") +
                       " @" + std::to_string(insn.address) + " len " + std::to_string(insn.length) + " bytes";
    for (std::size_t i = 0; i < insn.bytes.size(); ++i) {
        text += " " + std::to_string(insn.bytes[i]) + (i + 1 == insn.byte_count ? "|" : "");
    }
    for (const Operand& o : insn.operands) {
        text += " [" + std::to_string(static_cast<int>(o.kind)) + " " + std::to_string(static_cast<int>(o.reg)) + " " +
                std::to_string(static_cast<int>(o.condition)) + " " + std::to_string(o.word) + " " +
                std::to_string(o.displacement) + " " + std::to_string(static_cast<int>(o.referent)) + " " +
                std::to_string(o.value) + " " + std::to_string(o.number) + " " + std::string(o.symbol) + "]";
    }
    return text + " inline " + std::to_string(static_cast<int>(insn.inline_kind)) + " " +
           std::to_string(insn.inline_count) + " " + std::to_string(insn.inline_value);
}

// The first bytes of opcode `op` of `group`, with operand bytes that make a
// negative displacement and distance.
Bytes instruction_bytes(Group group, std::uint8_t op) {
    const GroupPrefix prefix = prefix_of(group);
    Bytes bytes(prefix.bytes.begin(), prefix.bytes.begin() + prefix.length);
    if (group == Group::ddcb || group == Group::fdcb) {
        bytes.insert(bytes.end(), {0x85, op});
    } else {
        bytes.insert(bytes.end(), {op, 0x85, 0x12});
    }
    bytes.resize(4);
    return bytes;
}

struct Decoded {
    Instruction insn;
    const Shape* shape;
};

// Code without relocations, decoded at its start.
class Code {
public:
    Decoded decode(const Bytes& code, bool general, const DecodeOptions& options) {
        decoded_.module.code_buffer = code;
        decoded_.module.loaded = code.size();
        decoded_.module.code_length = static_cast<std::uint16_t>(code.size());
        const DecodeInput input{decoded_.module, decoded_.labels, options};
        std::uint16_t relocation = 0;
        Decoded d{};
        d.shape = general ? decode_any_instruction(input, 0, relocation, d.insn)
                          : decode_instruction(input, 0, relocation, d.insn);
        return d;
    }

private:
    DecodedCode decoded_{Bytes(12, 0x00)};
};

TEST(FixedForms, EveryOpcodeDecodesAlikeWithRoomAndAtTheEndOfTheCode) {
    Code c;
    for (const bool only_8080 : {false, true}) {
        const DecodeOptions options{.only_8080 = only_8080};
        for (const Group group : all_groups) {
            for (unsigned op = 0; op < 256; ++op) {
                Bytes code = instruction_bytes(group, static_cast<std::uint8_t>(op));
                code.resize(12, 0x00);
                const Decoded roomy = c.decode(code, false, options);
                EXPECT_EQ(fields(c.decode(code, true, options).insn), fields(roomy.insn)) << int(group) << " " << op;
                // The same bytes, the code ending right behind the instruction.
                code.resize(roomy.insn.length);
                const Decoded at_end = c.decode(code, false, options);
                EXPECT_EQ(fields(at_end.insn), fields(roomy.insn)) << int(group) << " " << op;
                EXPECT_EQ(at_end.shape, roomy.shape) << int(group) << " " << op;
                EXPECT_EQ(fields(c.decode(code, true, options).insn), fields(roomy.insn)) << int(group) << " " << op;
            }
        }
    }
}

TEST(FixedForms, ListingLinesAreThePrintersText) {
    Code c;
    std::size_t fixed_lines = 0;
    for (const Group group : all_groups) {
        for (unsigned op = 0; op < 256; ++op) {
            Bytes code = instruction_bytes(group, static_cast<std::uint8_t>(op));
            code.resize(12, 0x00);
            const Decoded d = c.decode(code, false, {});
            if (d.shape) ++fixed_lines;
            std::array<char, 128> line{};
            const std::size_t length = print_instruction_into(d.insn, d.shape, {}, line);
            ASSERT_NE(length, 0u) << int(group) << " " << op;
            EXPECT_EQ(std::string(line.data(), length), print_instruction(d.insn)) << int(group) << " " << op;
        }
    }
    EXPECT_GT(fixed_lines, 700u) << "most opcodes are instructions";
}

}  // namespace
}  // namespace murke::test
