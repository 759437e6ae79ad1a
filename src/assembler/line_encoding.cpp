// Operand syntax to operand kinds. Only the mnemonic tells a number that is
// a relative jump's target or a bit number from an immediate, and a port
// from a memory address; everything else follows from how it is written.
#include "assembler/line_encoding.hpp"

#include <algorithm>

#include "assembler/listing_syntax.hpp"

namespace murke {

namespace {

// Turns an instruction's operand forms and their worked-out values into the operands the encoder
// takes, and has it produce the bytes. encode_line converts each operand through operand_of, which
// picks the kind from the written form and, for plain or parenthesized expressions, from the
// mnemonic. If the encoder refuses the result and a small negative number is among the operands, a
// second attempt is made with that number cut to a byte.
bool is_relative(Mnemonic m) { return m == Mnemonic::JR || m == Mnemonic::DJNZ; }
bool takes_bit_number(Mnemonic m) { return m == Mnemonic::BIT || m == Mnemonic::RES || m == Mnemonic::SET; }
bool takes_port(Mnemonic m) { return m == Mnemonic::IN || m == Mnemonic::OUT; }

Operand operand_named(const NamedOperand& named, OperandKind kind) {
    Operand o;
    o.kind = kind;
    o.reg = named.reg;
    o.condition = named.condition;
    return o;
}

// Returns nothing, with error set, when the value is out of range; for names and plain register
// indirection the value is ignored.
std::optional<Operand> operand_of(Mnemonic m, std::size_t index, const OperandText& form, std::int32_t value,
                                  std::string& error) {
    Operand o;
    switch (form.kind) {
    case OperandSyntax::name: return operand_named(form.named, form.named.kind);
    case OperandSyntax::register_indirect: return operand_named(form.named, OperandKind::reg_indirect);
    case OperandSyntax::indexed:
        // The check must come before the narrowing cast, which would turn 200 into -56.
        if (value < -128 || value > 127) {
            error = "displacement " + std::to_string(value) + " is not within -128 to 127";
            return std::nullopt;
        }
        o = operand_named(form.named, OperandKind::indexed);
        o.displacement = static_cast<std::int8_t>(value);
        return o;
    case OperandSyntax::expression:
        // Only the first operand of BIT, RES or SET can be a bit number, while a relative target
        // may stand second, as in JR NZ,nn.
        o.kind = is_relative(m)                         ? OperandKind::relative
                 : index == 0 && takes_bit_number(m)    ? OperandKind::bit
                                                        : OperandKind::immediate;
        break;
    case OperandSyntax::indirect_expression: o.kind = takes_port(m) ? OperandKind::port : OperandKind::memory; break;
    }
    // The range covers signed and unsigned words, so -1 and 65535 are both stored as 0FFFFH.
    if (value < -0x8000 || value > 0xFFFF) {
        error = "value " + std::to_string(value) + " does not fit a word";
        return std::nullopt;
    }
    o.value = static_cast<std::uint16_t>(value);
    return o;
}

// Takes the value as worked out, since the operand's unsigned word no longer shows the sign.
bool is_negative_byte(const Operand& o, std::int32_t value) {
    return (o.kind == OperandKind::immediate || o.kind == OperandKind::port) && value < 0 && value >= -0x80;
}

}  // namespace

LineEncoding encode_line(std::optional<Mnemonic> m, std::string_view name, std::span<const OperandText> forms,
                         std::span<const std::int32_t> values, std::uint16_t address) {
    if (!m) return {std::nullopt, {}, "the Z80 has no instruction " + upper_text(name)};
    Instruction insn;
    if (forms.size() > insn.operands.size()) return {std::nullopt, {}, upper_text(name) + ": too many operands"};
    insn.mnemonic = *m;
    insn.address = address;
    bool negative_byte = false;
    for (std::size_t i = 0; i < forms.size(); ++i) {
        std::string error;
        const std::optional<Operand> o = operand_of(*m, i, forms[i], values[i], error);
        if (!o) return {std::nullopt, {}, error};
        insn.operands[i] = *o;
        negative_byte = negative_byte || is_negative_byte(*o, values[i]);
    }
    // The second attempt changes values only, so these kinds hold for both results.
    const std::array<OperandKind, 2> kinds = {insn.operands[0].kind, insn.operands[1].kind};
    EncodeResult result = encode_instruction(insn);
    if (!result.encoded && negative_byte) {
        // A negative number where only a byte fits is that byte's two's
        // complement; where a word fits it was already the word's.
        for (std::size_t i = 0; i < forms.size(); ++i) {
            if (is_negative_byte(insn.operands[i], values[i])) insn.operands[i].value = static_cast<std::uint16_t>(values[i] & 0xFF);
        }
        EncodeResult as_byte = encode_instruction(insn);
        // An encoding with a word field is refused here, because -1 would then be stored as 00FFH
        // instead of 0FFFFH.
        if (as_byte.encoded && !as_byte.encoded->word_position) return {as_byte.encoded, kinds, {}};
    }
    // If the second attempt fails too, the first one's error is returned.
    return {result.encoded, kinds, std::move(result.error.message)};
}

}  // namespace murke
