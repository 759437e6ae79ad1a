// The printer: an Instruction as the listing's text. Every number form of
// an instruction line is chosen here, by operand kind and mnemonic.
#include <array>
#include <cstring>
#include <string>

#include "murke/instruction.hpp"
#include "z80/number_text.hpp"
#include "z80/opcode_rows.hpp"
#include "z80/opcode_table.hpp"
#include "z80/print_line.hpp"

namespace murke {

namespace {

// A name of the instruction set in a fixed room, made from the name tables,
// so that a line known to fit takes it with one copy of the whole room.
struct PaddedName {
    std::array<char, 8> text{};
    std::uint8_t size = 0;
    constexpr operator std::string_view() const { return {text.data(), size}; }
};

template <std::size_t N>
constexpr std::array<PaddedName, N> padded(const std::array<std::string_view, N>& names) {
    std::array<PaddedName, N> rooms{};
    for (std::size_t i = 0; i < N; ++i) {
        for (std::size_t k = 0; k < names[i].size(); ++k) rooms[i].text.at(k) = names[i][k];
        rooms[i].size = static_cast<std::uint8_t>(names[i].size());
    }
    return rooms;
}

constexpr auto padded_mnemonics = padded(mnemonic_names);
constexpr auto padded_registers = padded(register_names);
constexpr auto padded_conditions = padded(condition_names);

constexpr const PaddedName& padded_name(Mnemonic m) { return padded_mnemonics[static_cast<std::size_t>(m)]; }
constexpr const PaddedName& padded_name(Reg r) { return padded_registers[static_cast<std::size_t>(r)]; }
constexpr const PaddedName& padded_name(Condition c) { return padded_conditions[static_cast<std::size_t>(c)]; }

// The operand-less ED instructions carry a tab behind their mnemonic: this
// is the listing's format, not a slip.
constexpr bool ends_in_tab(Mnemonic m) {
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
template <typename Out>
constexpr void put_padded_lower_hex(Out& out, unsigned n) {
    constexpr std::string_view digits = "0123456789abcdef";
    out.put('0');
    out.put(n < 16 ? ' ' : digits[(n >> 4) & 15]);
    out.put(digits[n & 15]);
    out.put('H');
}

template <typename Out>
constexpr void put_byte_list(Out& out, const std::uint8_t* bytes, std::size_t count) {
    out.put("DB\t");
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) out.put(',');
        put_hex_number(out, bytes[i]);
    }
}

// A word: its symbol, or "0%X%02XH"; a run-time routine's target shows its
// number and the routine's name behind a comment.
template <typename Out>
constexpr void put_word(Out& out, const Instruction& insn, const Operand& o) {
    switch (o.referent) {
    case Referent::label: put_label_reference(out, o.number); return;
    case Referent::external: out.put(o.symbol); return;
    case Referent::runtime:
        put_hex_number(out, o.value);
        out.put("\t;");
        if (insn.inline_kind == InlineData::word) out.put('L');
        if (insn.inline_kind == InlineData::byte) out.put('S');
        out.put(o.symbol);
        return;
    case Referent::number:
        put_hex_word(out, static_cast<std::uint8_t>(o.value >> 8), static_cast<std::uint8_t>(o.value));
        return;
    }
}

template <typename Out>
constexpr void put_immediate(Out& out, const Instruction& insn, const Operand& o) {
    if (insn.mnemonic == Mnemonic::IM) {
        out.put(static_cast<char>('0' + o.value));
    } else if (insn.mnemonic == Mnemonic::RST) {  // two digits without the leading 0: RST 08H
        const NumberText number = hex_number_text(o.value);
        const std::string_view digits = number;
        out.put(digits.substr(digits.size() == 3 ? 0 : 1));
    } else if (o.word) {
        put_word(out, insn, o);
    } else if (insn.undocumented) {
        put_padded_lower_hex(out, o.value);
    } else {
        put_hex_number(out, o.value);
    }
}

template <typename Out>
constexpr void put_operand(Out& out, const Instruction& insn, const Operand& o) {
    switch (o.kind) {
    case OperandKind::none: return;
    case OperandKind::reg8:
    case OperandKind::reg16: out.put(padded_name(o.reg)); return;
    case OperandKind::reg_indirect:
        out.put('(');
        out.put(padded_name(o.reg));
        out.put(')');
        return;
    case OperandKind::indexed: {
        const int d = o.displacement;
        out.put('(');
        out.put(padded_name(o.reg));
        out.put(d >= 0 ? '+' : '-');
        put_decimal(out, static_cast<unsigned>(d >= 0 ? d : -d));
        out.put("D)");
        return;
    }
    case OperandKind::immediate: put_immediate(out, insn, o); return;
    case OperandKind::memory:
        out.put('(');
        put_word(out, insn, o);
        out.put(')');
        return;
    case OperandKind::port:
        out.put('(');
        put_hex_number(out, o.value);
        out.put(')');
        return;
    case OperandKind::condition: out.put(padded_name(o.condition)); return;
    case OperandKind::relative: {
        const int distance = static_cast<std::int16_t>(o.value - insn.address);
        put_relative_distance(out, distance >= 0 ? '+' : '-', static_cast<unsigned>(distance >= 0 ? distance : -distance));
        return;
    }
    case OperandKind::bit: out.put(static_cast<char>('0' + o.value)); return;
    }
}

// The mnemonic and its operands, operand i put by `put_operand_at(i)`.
template <typename Out, typename PutOperand>
constexpr void put_operation_with(Out& out, const Instruction& insn, PutOperand put_operand_at) {
    out.put(padded_name(insn.mnemonic));
    if (insn.operands[0].kind == OperandKind::none) {
        if (ends_in_tab(insn.mnemonic)) out.put('\t');
        return;
    }
    out.put('\t');
    put_operand_at(0);
    if (insn.operands[1].kind == OperandKind::none) return;
    out.put(',');
    put_operand_at(1);
}

template <typename Out>
constexpr void put_operation(Out& out, const Instruction& insn) {
    put_operation_with(out, insn, [&](std::size_t i) { put_operand(out, insn, insn.operands[i]); });
}

bool has_number_operand(const Instruction& insn) {
    for (const Operand& o : insn.operands) {
        if (o.kind == OperandKind::immediate || o.kind == OperandKind::indexed) return true;
    }
    return false;
}

// An undocumented instruction: its bytes, then a ";*" comment line naming
// it; the comment ends in a tab unless its last operand holds a number.
template <typename Out>
void put_undocumented(Out& out, const Instruction& insn) {
    put_byte_list(out, insn.bytes.data(), insn.byte_count);
    out.put("\n\t;*");
    put_operation(out, insn);
    if (!has_number_operand(insn)) out.put('\t');
}

template <typename Out>
void put_raw(Out& out, const Instruction& insn, const PrintOptions& options) {
    // CBH under -I brings a tab of its own, so its line holds two tabs before DB.
    if (options.only_8080 && insn.byte_count == 1 && insn.bytes[0] == 0xCB) out.put('\t');
    if (insn.byte_count == 4) {
        // DD CB d op: two lines, the second without a leading tab: the listing's format.
        put_byte_list(out, insn.bytes.data(), 2);
        out.put('\n');
        put_byte_list(out, insn.bytes.data() + 2, 2);
        return;
    }
    put_byte_list(out, insn.bytes.data(), insn.byte_count);
}

// The inline data of a run-time routine on a line of its own: decimal, or
// the one byte present of a word cut off by the end of the code.
template <typename Out>
void put_inline_data(Out& out, const Instruction& insn) {
    if (insn.inline_kind == InlineData::none || insn.inline_count == 0) return;
    const bool whole = insn.status != DecodeStatus::cut_off;
    out.put('\n');
    out.put('\t');
    if (!whole) {
        put_byte_list(out, nullptr, 0);
        put_hex_number(out, insn.inline_value);
        return;
    }
    out.put(insn.inline_kind == InlineData::word ? "DW\t" : "DB\t");
    put_decimal(out, insn.inline_value);
}

// Where a line is built: a string of the caller's, or a buffer of the
// listing's that reports when a line would not fit.
struct StringOut {
    std::string& text;
    void put(char c) { text += c; }
    void put(std::string_view t) { text += t; }
};

struct BufferOut {
    char* next;
    char* end;
    bool overflow = false;
    void put(char c) {
        if (next == end) {
            overflow = true;
            return;
        }
        *next++ = c;
    }
    void put(std::string_view t) {
        if (t.size() > static_cast<std::size_t>(end - next)) {
            overflow = true;
            return;
        }
        for (const char c : t) *next++ = c;
    }
};

// What a whole-room copy may write beyond the line's end.
constexpr std::size_t copy_spill = 16;
static_assert(sizeof(PaddedName::text) <= copy_spill);

// Writes without a check, where the line is known to fit with room to
// spare: names and fixed texts are copied with their whole room, of which
// only their own characters count.
struct UncheckedOut {
    char* next;
    void put(char c) { *next++ = c; }
    void put(std::string_view t) {
        for (const char c : t) *next++ = c;
    }
    void put(const PaddedName& name) {
        std::memcpy(next, name.text.data(), name.text.size());
        next += name.size;
    }
    // `size` characters of a room of at least `copy_spill` from `text` on.
    void put_room(const char* text, std::size_t size) {
        std::memcpy(next, text, copy_spill);
        next += size;
    }
};

// Every line but a symbol's text takes fewer than this many characters (the
// longest: an undocumented SLL (IX-128D) with its four bytes).
constexpr std::size_t longest_line_without_symbols = 64;

std::size_t symbol_length(const Instruction& insn) {
    return insn.operands[0].symbol.size() + insn.operands[1].symbol.size();
}

template <typename Out>
void print_to(Out& out, const Instruction& insn, const PrintOptions& options) {
    if (insn.status == DecodeStatus::raw) return put_raw(out, insn, options);
    if (insn.status == DecodeStatus::cut_off && insn.inline_kind == InlineData::none) {
        put_byte_list(out, insn.bytes.data(), insn.byte_count);
        return;
    }
    if (insn.undocumented) return put_undocumented(out, insn);
    put_operation(out, insn);
    put_inline_data(out, insn);
}

struct FixedTextOut {
    FixedText& fixed;
    bool overflow = false;
    constexpr void put(char c) {
        if (fixed.size == FixedText::longest) {
            overflow = true;
            return;
        }
        fixed.text[fixed.size++] = c;
    }
    constexpr void put(std::string_view t) {
        for (const char c : t) put(c);
    }
};

constexpr FixedText fixed_text_of(const Shape& shape) {
    FixedText fixed;
    if (shape.kind != ShapeKind::instruction || shape.undocumented) return fixed;
    const Instruction insn = fixed_instruction_of(shape);
    FixedTextOut out{fixed};
    put_operation_with(out, insn, [&](std::size_t i) {
        if (shape.operands[i].slot == Slot::fixed) {
            put_operand(out, insn, insn.operands[i]);
        } else {
            fixed.operand_at[i] = fixed.size;
        }
    });
    fixed.usable = !out.overflow;
    fixed.whole =
        fixed.usable && fixed.operand_at[0] == FixedText::nowhere && fixed.operand_at[1] == FixedText::nowhere;
    return fixed;
}

}  // namespace

constexpr std::array<FixedText, shape_count> fixed_texts =
    opcode_rows::per_shape<FixedText>([](const Shape& shape) { return fixed_text_of(shape); });
static_assert(sizeof(FixedText) == 32);

namespace {

// Every whole-room copy from a fixed text stays inside its room.
constexpr bool copies_fit_rooms() {
    for (const FixedText& fixed : fixed_texts) {
        for (const std::uint8_t at : fixed.operand_at) {
            if (fixed.usable && at != FixedText::nowhere && at + copy_spill > fixed.text.size()) return false;
        }
    }
    return FixedText::longest <= fixed_texts[0].text.size();
}
static_assert(copies_fit_rooms());

}  // namespace

namespace {

// Operand `o` put from `next` on; answers its end. Its characters go
// through an UncheckedOut of its own, which stays in a register: one
// reached through a reference would be read back after every character,
// as a character written may be any object.
[[gnu::flatten]] char* put_operand_from(char* next, const Instruction& insn, const Operand& o) {
    UncheckedOut out{next};
    put_operand(out, insn, o);
    return out.next;
}

void put_fixed_text(UncheckedOut& out, const Instruction& insn, const FixedText& fixed) {
    if (fixed.whole) return out.put_room(fixed.text.data(), fixed.size);
    std::size_t from = 0;
    for (std::size_t i = 0; i < insn.operands.size(); ++i) {
        if (fixed.operand_at[i] == FixedText::nowhere) continue;
        out.put_room(fixed.text.data() + from, fixed.operand_at[i] - from);
        out.next = put_operand_from(out.next, insn, insn.operands[i]);
        from = fixed.operand_at[i];
    }
    out.put_room(fixed.text.data() + from, fixed.size - from);
}

bool fits_unchecked(const Instruction& insn, std::span<char> buffer) {
    return longest_line_without_symbols + copy_spill + symbol_length(insn) <= buffer.size();
}

// Kept apart from the fixed texts' path, whose frame stays small.
[[gnu::noinline]] std::size_t print_any(const Instruction& insn, const PrintOptions& options, std::span<char> buffer) {
    if (fits_unchecked(insn, buffer)) {
        UncheckedOut to{buffer.data()};
        print_to(to, insn, options);
        return static_cast<std::size_t>(to.next - buffer.data());
    }
    BufferOut to{buffer.data(), buffer.data() + buffer.size()};
    print_to(to, insn, options);
    if (to.overflow) return 0;
    return static_cast<std::size_t>(to.next - buffer.data());
}

}  // namespace

void print_instruction(const Instruction& insn, const PrintOptions& options, std::string& out) {
    StringOut to{out};
    print_to(to, insn, options);
}

std::size_t print_with_operands(const Instruction& insn, const FixedText* fixed, const PrintOptions& options,
                                std::span<char> buffer) {
    if (fixed && fixed->usable && insn.status == DecodeStatus::decoded && fits_unchecked(insn, buffer)) {
        UncheckedOut to{buffer.data()};
        put_fixed_text(to, insn, *fixed);
        if (insn.inline_kind != InlineData::none) put_inline_data(to, insn);
        return static_cast<std::size_t>(to.next - buffer.data());
    }
    return print_any(insn, options, buffer);
}

std::string print_instruction(const Instruction& insn, const PrintOptions& options) {
    std::string out;
    print_instruction(insn, options, out);
    return out;
}

}  // namespace murke
