// Name tables shared by the opcode maps, indexed by an octal digit.
#pragma once

#include <array>
#include <string_view>

namespace murke {

// 8-bit registers by digit; digit 6 is the memory operand "(HL)".
inline constexpr std::array<std::string_view, 8> register_names = {"B", "C", "D", "E",
                                                                    "H", "L", "(HL)", "A"};
// Register pairs by oct_mid / 2.
inline constexpr std::array<std::string_view, 4> register_pairs = {"BC", "DE", "HL", "SP"};
inline constexpr std::array<std::string_view, 8> condition_names = {"NZ", "Z", "NC", "C",
                                                                     "PO", "PE", "P", "M"};
inline constexpr std::array<std::string_view, 8> alu_mnemonics = {
    "ADD\tA,", "ADC\tA,", "SUB\t", "SBC\tA,", "AND\t", "XOR\t", "OR\t", "CP\t"};
// Rotates and shifts of the CB group; row 6 has no documented mnemonic.
inline constexpr std::array<std::string_view, 8> shift_mnemonics = {"RLC", "RRC", "RL", "RR",
                                                                     "SLA", "SRA", "", "SRL"};
// The bit operations of the CB group by oct_hi - 1 (oct_hi 0 is the rotates
// and shifts).
inline constexpr std::array<std::string_view, 3> bit_mnemonics = {"BIT", "RES", "SET"};

}  // namespace murke
