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

}  // namespace
}  // namespace murke::test
