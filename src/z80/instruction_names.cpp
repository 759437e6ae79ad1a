// The names of mnemonics, registers and conditions, as the listing writes them.
#include <algorithm>
#include <array>
#include <cctype>

#include "murke/instruction.hpp"

namespace murke {

namespace {

constexpr std::array<std::string_view, mnemonic_count> mnemonic_names = {
    "ADC", "ADD", "AND", "BIT", "CALL", "CCF", "CP", "CPD", "CPDR", "CPI", "CPIR", "CPL", "DAA", "DEC", "DI",
    "DJNZ", "EI", "EX", "EXX", "HALT", "IM", "IN", "INC", "IND", "INDR", "INI", "INIR", "JP", "JR", "LD",
    "LDD", "LDDR", "LDI", "LDIR", "NEG", "NOP", "OR", "OTDR", "OTIR", "OUT", "OUTD", "OUTI", "POP", "PUSH",
    "RES", "RET", "RETI", "RETN", "RL", "RLA", "RLC", "RLCA", "RLD", "RR", "RRA", "RRC", "RRCA", "RRD",
    "RST", "SBC", "SCF", "SET", "SLA", "SLL", "SRA", "SRL", "SUB", "XOR",
};

static_assert(mnemonic_names.back() == "XOR", "one name per mnemonic");

constexpr std::array<std::string_view, 22> register_names = {
    "B", "C", "D", "E", "H", "L", "A", "F", "I", "R", "IXH", "IXL", "IYH", "IYL",
    "BC", "DE", "HL", "SP", "AF", "AF'", "IX", "IY",
};
static_assert(register_names.size() == static_cast<std::size_t>(Reg::IY) + 1);

constexpr std::array<std::string_view, 8> condition_names = {"NZ", "Z", "NC", "C", "PO", "PE", "P", "M"};

bool same_letters(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
    });
}

}  // namespace

std::string_view mnemonic_name(Mnemonic m) { return mnemonic_names[static_cast<std::size_t>(m)]; }

std::optional<Mnemonic> find_mnemonic(std::string_view name) {
    for (std::size_t i = 0; i < mnemonic_names.size(); ++i) {
        if (same_letters(mnemonic_names[i], name)) return static_cast<Mnemonic>(i);
    }
    return std::nullopt;
}

std::string_view register_name(Reg r) { return register_names[static_cast<std::size_t>(r)]; }

std::string_view condition_name(Condition c) { return condition_names[static_cast<std::size_t>(c)]; }

}  // namespace murke
