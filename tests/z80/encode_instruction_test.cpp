// The encoder against the decoder: every opcode of every table decodes to an
// Instruction that encodes back to the same bytes; and the forms the Z80
// lacks or operands out of range come back as errors.
#include <gtest/gtest.h>

#include "murke/instruction.hpp"
#include "proof/opcode_space.hpp"
#include "support/decoded_code.hpp"

namespace murke::test {
namespace {

// A refused instruction gives no bytes, so it fails a comparison with expected bytes instead of
// stopping the test. The encoded array can be longer than the instruction; `length` tells how much
// of it counts.
Bytes encoded_bytes(const Instruction& insn) {
    const EncodeResult result = encode_instruction(insn);
    if (!result.encoded) return {};
    return Bytes(result.encoded->bytes.begin(), result.encoded->bytes.begin() + result.encoded->length);
}

TEST(Encoder, EveryOpcodeOfEveryTableEncodesToItsOwnBytes) {
    std::vector<OpcodeCase> cases = opcode_space();
    const std::vector<OpcodeCase> distances = relative_distances();
    cases.insert(cases.end(), distances.begin(), distances.end());
    std::size_t decoded = 0;
    std::size_t undocumented = 0;
    std::size_t raw = 0;
    for (const OpcodeCase& c : cases) {
        const Instruction insn = DecodedCode(c.bytes).decode();
        // A cut-off instruction would not stand for its opcode, so each case must bring enough
        // bytes for the longest reading.
        ASSERT_NE(insn.status, DecodeStatus::cut_off) << ::testing::PrintToString(c.bytes);
        // A case may hold more bytes than its instruction uses, and only the first byte_count are
        // expected back. Raw bytes must survive the round trip too.
        const Bytes own(c.bytes.begin(), c.bytes.begin() + insn.byte_count);
        EXPECT_EQ(encoded_bytes(insn), own) << print_instruction(insn);
        // Raw is tested first, so each case lands in exactly one count and the three add up to the
        // number of cases.
        if (insn.status == DecodeStatus::raw) ++raw;
        else if (insn.undocumented) ++undocumented;
        else ++decoded;
    }
    std::cout << "encoded " << cases.size() << " opcodes: " << decoded << " instructions, " << undocumented
              << " undocumented, " << raw << " raw\n";
}

// The address word's place in the bytes, where an assembler puts a relocation.
TEST(Encoder, ReportsWhereTheWordOperandLies) {
    // The position counts from the first byte, prefix included: 1 behind the lone opcode 21H, 2
    // behind DD 2A or ED 43.
    for (const auto& [code, position] : {std::pair{Bytes{0x21, 0x34, 0x12}, 1}, std::pair{Bytes{0xDD, 0x2A, 0, 0}, 2},
                                         std::pair{Bytes{0xED, 0x43, 0, 0}, 2}}) {
        const EncodeResult result = encode_instruction(DecodedCode(code).decode());
        ASSERT_TRUE(result.encoded);
        EXPECT_EQ(result.encoded->word_position, position);
    }
    // LD A,5 has a byte operand but no word, so there is no position to report.
    EXPECT_FALSE(encode_instruction(DecodedCode({0x3E, 0x05}).decode()).encoded->word_position);
}

Operand reg8(Reg r) { return {.kind = OperandKind::reg8, .reg = r}; }

// The address matters for relative jumps, whose stored distance depends on where the instruction
// stands.
Instruction built(Mnemonic m, Operand a = {}, Operand b = {}, std::uint16_t address = 0) {
    Instruction insn;
    insn.mnemonic = m;
    insn.operands = {a, b};
    insn.address = address;
    return insn;
}

// An instruction made without decoding, as an assembler makes it from text.
TEST(Encoder, BuildsFromMnemonicAndOperandKinds) {
    const Operand n5{.kind = OperandKind::immediate, .value = 5};
    EXPECT_EQ(encoded_bytes(built(Mnemonic::LD, reg8(Reg::A), n5)), (Bytes{0x3E, 0x05}));
    // IXH uses the opcode of LD H,n, 26H, behind the prefix DD.
    EXPECT_EQ(encoded_bytes(built(Mnemonic::LD, reg8(Reg::IXH), n5)), (Bytes{0xDD, 0x26, 0x05}));
    // The condition C is written like the register C.
    const Operand target{.kind = OperandKind::relative, .value = 0x0110};
    // The distance counts from the end of the two-byte jump: 0110H - 0102H = 0EH.
    EXPECT_EQ(encoded_bytes(built(Mnemonic::JR, reg8(Reg::C), target, 0x0100)), (Bytes{0x38, 0x0E}));
    const Operand bit3{.kind = OperandKind::bit, .value = 3};
    const Operand iy_minus_2{.kind = OperandKind::indexed, .reg = Reg::IY, .displacement = -2};
    // The displacement comes before the last opcode byte: -2 is FEH, and SET 3 on a memory operand
    // is 11 011 110, or DEH.
    EXPECT_EQ(encoded_bytes(built(Mnemonic::SET, bit3, iy_minus_2)), (Bytes{0xFD, 0xCB, 0xFE, 0xDE}));
}

TEST(Encoder, RefusesFormsTheZ80LacksAndOperandsOutOfRange) {
    const Operand at_bc{.kind = OperandKind::reg_indirect, .reg = Reg::BC};
    // From 0100H this is 256 bytes by the message's count, which starts at the jump itself. The
    // stored distance would be 254, above the limit of 127.
    const Operand far{.kind = OperandKind::relative, .value = 0x0200};
    const Operand big{.kind = OperandKind::immediate, .value = 256};
    for (const auto& [insn, message] : {
             // LD (BC) exists only with A as its source, so B makes a form that has no opcode.
             std::pair{built(Mnemonic::LD, at_bc, reg8(Reg::B)), "LD: the Z80 has no such form"},
             std::pair{built(Mnemonic::JR, far, {}, 0x0100), "relative jump too far: 256 bytes"},
             std::pair{built(Mnemonic::LD, reg8(Reg::A), big), "byte above 255: 256"},
         }) {
        const EncodeResult result = encode_instruction(insn);
        EXPECT_FALSE(result.encoded) << message;
        EXPECT_EQ(result.error.message, message);
    }
}

}  // namespace
}  // namespace murke::test
