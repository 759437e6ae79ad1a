// The assembler reads back every instruction line the decoder prints: each
// opcode of the whole opcode space, decoded, printed, assembled as a line of
// a function, gives its own bytes again.
#include <gtest/gtest.h>

#include "assembler/assembler.hpp"
#include "proof/opcode_space.hpp"
#include "support/decoded_code.hpp"

namespace murke::test {
namespace {

TEST(AssemblerOpcodes, EveryPrintedInstructionAssemblesToItsBytes) {
    std::vector<OpcodeCase> cases = opcode_space();
    const std::vector<OpcodeCase> distances = relative_distances();
    cases.insert(cases.end(), distances.begin(), distances.end());
    std::size_t instructions = 0;
    for (const OpcodeCase& c : cases) {
        const Instruction insn = DecodedCode(c.bytes).decode();
        const std::string line = print_instruction(insn);
        const std::vector<SourceText> sources = {{"op.asm", "\tFUNCTION\tF\n\t" + line + "\n\tENDFUNC\n"}};
        const Assembly a = assemble(sources);
        const Bytes own(c.bytes.begin(), c.bytes.begin() + insn.byte_count);
        ASSERT_FALSE(has_errors(a)) << line << ": " << diagnostic_line(a.diagnostics.front());
        ASSERT_EQ(a.functions.size(), 1u);
        EXPECT_EQ(a.functions[0].crl.code_behind_table, own) << line;
        if (insn.status == DecodeStatus::decoded && !insn.undocumented) ++instructions;
    }
    EXPECT_GT(instructions, 900u);  // not all of them bytes
}

TEST(AssemblerOpcodes, AFormMetAgainTakesTheBytesOfItsOwnWord) {
    // Every printed instruction of the opcode space, then every one that has
    // a word again with other words, in functions of one listing: a line of
    // a form met before gives the bytes it gives alone.
    std::vector<Bytes> lines;
    std::vector<std::pair<Bytes, std::uint8_t>> with_word;  // and where the word is
    for (const OpcodeCase& c : opcode_space()) {
        lines.push_back(c.bytes);
        const Instruction insn = DecodedCode(c.bytes).decode();
        const EncodeResult e = encode_instruction(insn);
        if (insn.status == DecodeStatus::decoded && e.encoded && e.encoded->word_position) {
            with_word.emplace_back(c.bytes, *e.encoded->word_position);
        }
    }
    ASSERT_GT(with_word.size(), 30u);
    for (const unsigned word : {0x0000u, 0xFFFFu, 0x00FFu, 0x1234u, 0x8000u}) {
        for (auto [bytes, at] : with_word) {
            bytes[at] = static_cast<std::uint8_t>(word & 0xFF);
            bytes[at + 1] = static_cast<std::uint8_t>(word >> 8);
            lines.push_back(bytes);
        }
    }
    std::string text;
    Bytes expected;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i % 500 == 0) text += (i == 0 ? "" : "\tENDFUNC\n") + std::string("\tFUNCTION\tF") + std::to_string(i) + "\n";
        const Instruction insn = DecodedCode(lines[i]).decode();
        ASSERT_EQ(insn.inline_kind, InlineData::none) << print_instruction(insn);
        text += "\t" + print_instruction(insn) + "\n";
        expected.insert(expected.end(), lines[i].begin(), lines[i].begin() + insn.byte_count);
    }
    text += "\tENDFUNC\n";
    const std::vector<SourceText> sources = {{"forms.asm", text}};
    const Assembly a = assemble(sources);
    ASSERT_FALSE(has_errors(a)) << diagnostic_line(a.diagnostics.front());
    Bytes code;
    for (const AssembledFunction& f : a.functions) {
        code.insert(code.end(), f.crl.code_behind_table.begin(), f.crl.code_behind_table.end());
    }
    EXPECT_EQ(code, expected);
}

}  // namespace
}  // namespace murke::test
