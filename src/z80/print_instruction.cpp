// The printer: an Instruction as the listing's text. Every number form of
// an instruction line is chosen here, by operand kind and mnemonic.
#include <string>

#include "murke/instruction.hpp"
#include "z80/number_text.hpp"

namespace murke {

namespace {

// The operand-less ED instructions carry a tab behind their mnemonic: this
// is the listing's format, not a slip.
bool ends_in_tab(Mnemonic m) {
    switch (m) {
    case Mnemonic::NEG: case Mnemonic::RETN: case Mnemonic::RETI: case Mnemonic::RRD: case Mnemonic::RLD:
    case Mnemonic::LDI: case Mnemonic::CPI: case Mnemonic::INI: case Mnemonic::OUTI:
    case Mnemonic::LDD: case Mnemonic::CPD: case Mnemonic::IND: case Mnemonic::OUTD:
    case Mnemonic::LDIR: case Mnemonic::CPIR: case Mnemonic::INIR: case Mnemonic::OTIR:
    case Mnemonic::LDDR: case Mnemonic::CPDR: case Mnemonic::INDR: case Mnemonic::OTDR: return true;
    default: return false;
    }
}

// The comment of LD IXH,n shows n in lower case, right-aligned in two places
// with a space (0 aH, 03fH), unlike every other number of the listing: this
// is the listing's format, not a slip.
void put_padded_lower_hex(std::string& out, unsigned n) {
    constexpr std::string_view digits = "0123456789abcdef";
    out += '0';
    out += n < 16 ? ' ' : digits[(n >> 4) & 15];
    out += digits[n & 15];
    out += 'H';
}

void put_byte_list(std::string& out, const std::uint8_t* bytes, std::size_t count) {
    out += "DB\t";
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) out += ',';
        out += hex_number(bytes[i]);
    }
}

// A word: its symbol, or "0%X%02XH"; a run-time routine's target shows its
// number and the routine's name behind a comment.
void put_word(std::string& out, const Instruction& insn, const Operand& o) {
    switch (o.referent) {
    case Referent::label: out += label_reference(o.number); return;
    case Referent::external: out += o.symbol; return;
    case Referent::runtime:
        out += hex_number(o.value);
        out += "\t;";
        if (insn.inline_kind == InlineData::word) out += 'L';
        if (insn.inline_kind == InlineData::byte) out += 'S';
        out += o.symbol;
        return;
    case Referent::number:
        out += hex_word(static_cast<std::uint8_t>(o.value >> 8), static_cast<std::uint8_t>(o.value));
        return;
    }
}

void put_immediate(std::string& out, const Instruction& insn, const Operand& o) {
    if (insn.mnemonic == Mnemonic::IM) {
        out += static_cast<char>('0' + o.value);
    } else if (insn.mnemonic == Mnemonic::RST) {  // two digits without the leading 0: RST 08H
        const std::string digits = hex_number(o.value);
        out.append(digits, digits.size() == 3 ? 0 : 1);
    } else if (o.word) {
        put_word(out, insn, o);
    } else if (insn.undocumented) {
        put_padded_lower_hex(out, o.value);
    } else {
        out += hex_number(o.value);
    }
}

void put_operand(std::string& out, const Instruction& insn, const Operand& o) {
    switch (o.kind) {
    case OperandKind::none: return;
    case OperandKind::reg8:
    case OperandKind::reg16: out += register_name(o.reg); return;
    case OperandKind::reg_indirect:
        out += '(';
        out += register_name(o.reg);
        out += ')';
        return;
    case OperandKind::indexed: {
        const int d = o.displacement;
        out += '(';
        out += register_name(o.reg);
        out += d >= 0 ? '+' : '-';
        out += std::to_string(d >= 0 ? d : -d);
        out += "D)";
        return;
    }
    case OperandKind::immediate: put_immediate(out, insn, o); return;
    case OperandKind::memory:
        out += '(';
        put_word(out, insn, o);
        out += ')';
        return;
    case OperandKind::port:
        out += '(';
        out += hex_number(o.value);
        out += ')';
        return;
    case OperandKind::condition: out += condition_name(o.condition); return;
    case OperandKind::relative: {
        const int distance = static_cast<std::int16_t>(o.value - insn.address);
        out += relative_distance(distance >= 0 ? '+' : '-', static_cast<unsigned>(distance >= 0 ? distance : -distance));
        return;
    }
    case OperandKind::bit: out += static_cast<char>('0' + o.value); return;
    }
}

void put_operation(std::string& out, const Instruction& insn) {
    out += mnemonic_name(insn.mnemonic);
    if (insn.operands[0].kind == OperandKind::none) {
        if (ends_in_tab(insn.mnemonic)) out += '\t';
        return;
    }
    out += '\t';
    put_operand(out, insn, insn.operands[0]);
    if (insn.operands[1].kind == OperandKind::none) return;
    out += ',';
    put_operand(out, insn, insn.operands[1]);
}

bool has_number_operand(const Instruction& insn) {
    for (const Operand& o : insn.operands) {
        if (o.kind == OperandKind::immediate || o.kind == OperandKind::indexed) return true;
    }
    return false;
}

// An undocumented instruction: its bytes, then a ";*" comment line naming
// it; the comment ends in a tab unless its last operand holds a number.
void put_undocumented(std::string& out, const Instruction& insn) {
    put_byte_list(out, insn.bytes.data(), insn.byte_count);
    out += "\n\t;*";
    put_operation(out, insn);
    if (!has_number_operand(insn)) out += '\t';
}

void put_raw(std::string& out, const Instruction& insn, const PrintOptions& options) {
    // CBH under -I brings a tab of its own, so its line holds two tabs before DB.
    if (options.only_8080 && insn.byte_count == 1 && insn.bytes[0] == 0xCB) out += '\t';
    if (insn.byte_count == 4) {
        // DD CB d op: two lines, the second without a leading tab: the listing's format.
        put_byte_list(out, insn.bytes.data(), 2);
        out += '\n';
        put_byte_list(out, insn.bytes.data() + 2, 2);
        return;
    }
    put_byte_list(out, insn.bytes.data(), insn.byte_count);
}

// The inline data of a run-time routine on a line of its own: decimal, or
// the one byte present of a word cut off by the end of the code.
void put_inline_data(std::string& out, const Instruction& insn) {
    if (insn.inline_kind == InlineData::none || insn.inline_count == 0) return;
    const bool whole = insn.status != DecodeStatus::cut_off;
    out += '\n';
    out += '\t';
    if (!whole) {
        put_byte_list(out, nullptr, 0);
        out += hex_number(insn.inline_value);
        return;
    }
    out += insn.inline_kind == InlineData::word ? "DW\t" : "DB\t";
    out += std::to_string(insn.inline_value);
}

}  // namespace

void print_instruction(const Instruction& insn, const PrintOptions& options, std::string& out) {
    if (insn.status == DecodeStatus::raw) return put_raw(out, insn, options);
    if (insn.status == DecodeStatus::cut_off && insn.inline_kind == InlineData::none) {
        put_byte_list(out, insn.bytes.data(), insn.byte_count);
        return;
    }
    if (insn.undocumented) return put_undocumented(out, insn);
    put_operation(out, insn);
    put_inline_data(out, insn);
}

std::string print_instruction(const Instruction& insn, const PrintOptions& options) {
    std::string out;
    print_instruction(insn, options, out);
    return out;
}

}  // namespace murke
