/*
 * Builds CRL files in memory from short Z80 byte sequences chosen to reach particular decoding
 * cases. A CodeWriter collects bytes, relocation offsets and label uses in the order of its calls,
 * and module() fills in the label offsets at the end, so a reference may come before its label.
 * Functions that need no labels are given as plain byte lists. build_crl turns each group of
 * module specs into one file; generated_files() gathers the groups with the sample file, and the
 * functions after it each return a file of their own.
 */
#include "proof/generated_functions.hpp"

#include "support/sample_crl.hpp"
#include "z80/runtime_routines.hpp"

namespace murke::test {

// With a table in front, label offsets count from the start of the table, not from the first
// instruction: for three functions the code begins at 12.
CodeWriter::CodeWriter(std::size_t needed) {
    if (needed > 0) code = jump_table(needed);
}

CodeWriter& CodeWriter::op(std::initializer_list<std::uint8_t> bytes) {
    code.insert(code.end(), bytes.begin(), bytes.end());
    return *this;
}

CodeWriter& CodeWriter::text(const std::string& bytes) {
    code.insert(code.end(), bytes.begin(), bytes.end());
    return *this;
}

// Using a label name a second time moves the label, and references already written follow it,
// because they are resolved only in module().
CodeWriter& CodeWriter::at(const std::string& label) {
    labels[label] = static_cast<std::uint16_t>(code.size());
    return *this;
}

// The offset is taken before word() appends its two bytes, so it points at the low byte that
// module() later overwrites. The zero is only a placeholder. One label may be used many times,
// hence the multimap.
CodeWriter& CodeWriter::ref(const std::string& label) {
    uses.emplace(label, static_cast<std::uint16_t>(code.size()));
    return word(0);
}

// The relocation entry is the offset of the low byte, so it must be recorded before the bytes are
// added. Low byte first: 014DH is stored as 4DH 01H.
CodeWriter& CodeWriter::word(std::uint16_t value) {
    relocations.push_back(static_cast<std::uint16_t>(code.size()));
    code.push_back(static_cast<std::uint8_t>(value & 0xFF));
    code.push_back(static_cast<std::uint8_t>(value >> 8));
    return *this;
}

// Patches a copy, so the writer itself keeps its zero placeholders and can be extended and turned
// into a module again. A label that was used but never set makes labels.at() throw
// std::out_of_range.
ModuleSpec CodeWriter::module(const std::vector<std::string>& needed) const {
    ModuleSpec m{.needed = needed, .code = code, .relocations = relocations};
    for (const auto& [label, offset] : uses) {
        const std::uint16_t target = labels.at(label);
        m.code[offset] = static_cast<std::uint8_t>(target & 0xFF);
        m.code[offset + 1u] = static_cast<std::uint8_t>(target >> 8);
    }
    return m;
}

namespace {

std::uint8_t low(std::uint16_t w) { return static_cast<std::uint8_t>(w & 0xFF); }
std::uint8_t high(std::uint16_t w) { return static_cast<std::uint8_t>(w >> 8); }

Bytes joined(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The opcode space: each family with operand bytes 05H and 12H behind it,
// so that every opcode is decoded with the operands it takes.
GeneratedFile opcode_file() {
    const Bytes operands = {0x05, 0x12};
    Bytes relative(128, 0x00);  // room for the backward distances
    const Bytes distances = every_byte({0x18}, {});
    relative.insert(relative.end(), distances.begin(), distances.end());
    for (const std::uint8_t op : Bytes{0x10, 0x20, 0x28, 0x30, 0x38}) {
        // Distances count from the next instruction, two bytes on: 7DH, 7EH and 7FH reach $+127,
        // $+128 and $+129, 80H reaches $-126, FEH the jump itself and FFH its own second byte.
        for (const std::uint8_t d : Bytes{0x00, 0x7D, 0x7E, 0x7F, 0x80, 0xFE, 0xFF}) relative.insert(relative.end(), {op, d});
    }
    // Displacements 0, +127, -128 and -1, then an immediate byte behind a displacement, and loads
    // of the halves of IY and IX.
    const Bytes indexed = {0xDD, 0x7E, 0x00, 0xDD, 0x7E, 0x7F, 0xDD, 0x7E, 0x80, 0xFD, 0x77, 0xFF,
                           0xDD, 0x36, 0xFF, 0x0C, 0xFD, 0x26, 0x0A, 0xDD, 0x2E, 0x3F};
    return {"OPCODES",
            build_crl({{"UNPREF", {.code = every_byte({}, operands)}},
                       {"CB", {.code = every_byte({0xCB}, {})}},
                       {"ED", {.code = every_byte({0xED}, operands)}},
                       {"DD", {.code = every_byte({0xDD}, operands)}},
                       {"FD", {.code = every_byte({0xFD}, operands)}},
                       {"DDCB", {.code = joined({every_byte({0xDD, 0xCB, 0x05}, {}), every_byte({0xDD, 0xCB, 0x80}, {})})}},
                       {"FDCB", {.code = joined({every_byte({0xFD, 0xCB, 0xFE}, {}), every_byte({0xFD, 0xCB, 0x7F}, {})})}},
                       {"INDEXED", {.code = indexed}},
                       {"RELATIVE", {.code = relative}}})};
}

// External calls and loads, labels in every operand form, words inside the
// jump table, labels at and past the end.
ModuleSpec external_function() {
    CodeWriter w(3);  // PUTS 3, EXIT 6, GETC 9; the code begins at 12
    w.at("top").op({0xCD}).word(3).op({0xC4}).word(9).op({0xCD}).ref("next");
    w.at("next").op({0xC2}).ref("top").op({0xCA}).word(6).op({0xDC}).ref("loads");
    // Word 12 is also the offset of "top", here given as a number instead of a reference; word 0
    // is the very start of the jump table.
    w.at("loads").op({0x21}).word(3).op({0x11}).ref("loads").op({0x01}).word(12).op({0x31}).word(0);
    // Words 4 and 7 point one byte into the entries at 3 and 6, so they match no function's
    // address.
    w.op({0x2A}).ref("data").op({0x22}).ref("data").op({0x3A}).word(4).op({0x32}).word(7);
    w.op({0xED, 0x43}).ref("data").op({0xED, 0x4B}).word(3).op({0xED, 0x53}).ref("data");
    w.op({0xED, 0x5B}).word(6).op({0xED, 0x73}).word(10).op({0xED, 0x7B}).ref("top");
    w.op({0xDD, 0x21}).word(3).op({0xFD, 0x21}).ref("data").op({0xDD, 0x22}).ref("data");
    w.op({0xFD, 0x22}).word(9).op({0xDD, 0x2A}).word(6).op({0xFD, 0x2A}).ref("top");
    // LD IX,(1234H) and LD HL,0003H written through op() get no relocation entry, so this 3 is a
    // plain number although PUTS has the same offset.
    w.op({0xDD, 0x2A, 0x34, 0x12, 0x21, 0x03, 0x00});  // not relocated: hexadecimal
    w.at("data").op({0x10, 0xFE, 0x18, 0x02, 0x20, 0xF0, 0x28, 0x00, 0x30, 0x7D, 0x38, 0x90});
    w.op({0x18, 0x7E, 0x38, 0x7F, 0x08});
    w.op({0x21}).ref("end").op({0x11}).ref("past").op({0x21}).word(0x3000);
    w.op({0xC3}).ref("top");
    w.at("end");
    // at() can only mark the current end of the code, so a label five bytes behind it is set by
    // hand. This has to follow the last byte written and precede module().
    w.labels["past"] = static_cast<std::uint16_t>(w.code.size() + 5);
    return w.module({"PUTS", "EXIT", "GETC"});
}

// Every run-time routine by call, conditional call and jump, with the inline
// operands, and calls that name no routine.
ModuleSpec runtime_function() {
    Bytes code;
    // The opcode changes from one table row to the next: CALL (CDH), CALL Z (CCH), JP (C3H), then
    // CALL again. Adding a row therefore changes the opcode of the rows after it.
    std::uint8_t via = 0xCD;
    for (const RuntimeRoutine& r : runtime_routine_table) {
        // Routine offsets count from 0100H. The targets are fixed addresses, so the module has no
        // relocations.
        const auto target = static_cast<std::uint16_t>(0x100 + r.offset);
        code.insert(code.end(), {via, low(target), high(target)});
        // The inline operand follows the instruction directly, low byte first: 2CH 01H is 012CH,
        // or 300.
        if (r.form == RuntimeForm::InlineWord) code.insert(code.end(), {0x2C, 0x01});
        if (r.form == RuntimeForm::InlineByte) code.push_back(0xFF);
        via = via == 0xCD ? 0xCC : via == 0xCC ? 0xC3 : 0xCD;
    }
    code.insert(code.end(), {0xCD, 0x05, 0x00, 0xCD, 0x00, 0x01, 0x21, 0x4D, 0x01, 0x00});
    return {.code = code};
}

// Labels on the operand bytes of every instruction length: each such
// instruction leaves byte 1 as a DB line.
ModuleSpec operand_label_function() {
    CodeWriter w;
    // Six LD HL instructions fill offsets 0 to 17, so LD A starts at 18 and "in_ld_a" is 19, its
    // operand byte. The at() calls below stand between the bytes of one instruction on purpose.
    w.op({0x21}).ref("in_ld_a").op({0x21}).ref("in_jp").op({0x21}).ref("in_dd").op({0x21}).ref("in_ed");
    w.op({0x21}).ref("in_cb").op({0x21}).ref("in_jr");
    w.op({0x3E}).at("in_ld_a").op({0x05});
    w.op({0xC3, 0x05}).at("in_jp").op({0x00});
    w.op({0xDD, 0x21, 0x34}).at("in_dd").op({0x12});
    w.op({0xED}).at("in_ed").op({0x43, 0x00, 0x00});
    w.op({0xCB}).at("in_cb").op({0x00});
    w.op({0x18}).at("in_jr").op({0x00});
    return w.module();
}

// A JR whose operand is a relocated word leaves that entry unconsumed: every
// later relocated word prints as a number or a run-time routine.
ModuleSpec unconsumed_function() {
    CodeWriter w;
    // JR takes one operand byte, but the relocated word at offset 1 covers two: the first is the
    // distance and the second decodes as a NOP.
    w.at("top").op({0x18}).ref("top").op({0xCD}).word(0x014D).op({0x00, 0x00, 0x21}).ref("top");
    return w.module();
}

GeneratedFile symbol_file() {
    return {"SYMBOLS", build_crl({{"EXTERN", external_function()},
                                  {"RUNTIME", runtime_function()},
                                  {"INOPER", operand_label_function()},
                                  {"UNCONS", unconsumed_function()}})};
}

// Strings behind RET and JP nn in every printed form.
ModuleSpec string_function() {
    CodeWriter w;
    // The text passes through a std::string made from a literal, which ends at the first zero
    // byte, so terminators must be given in `after`.
    const auto str = [&](std::initializer_list<std::uint8_t> before, const std::string& s,
                         std::initializer_list<std::uint8_t> after) { w.op(before).text(s).op(after); };
    str({0xC9}, "Hello, world", {0x00});
    str({0xC9}, "Press any key to continue", {0x0D, 0x0A, 0x00});
    str({0xC9}, "The quick brown fox jumps over the lazy dog, then \"rests\" again.", {0x0D, 0x0A, 0x00});
    str({0xC9, 0xE5}, "abcdefghij", {0x00});
    // This string and the next differ by one character, eight against nine.
    str({0xC9}, "abcdefgh", {0x00});
    str({0xC9}, "abcdefghi", {0x00});
    str({0xC9}, "A1B2C3D4E5", {0x00});
    str({0xC9}, "C:\\PATH\\FILE;x=1 'q' \"dq\"\ttab", {0x00});
    str({0xC3, 0x00, 0x00, 0xC9}, "behind a jump", {0x00});
    str({0xC3, 0x00, 0x00}, "\"quoted jump text", {0x00});
    str({0xC9, 0xC9}, "two returns", {0x00});
    // The first of the ten zeros ends the text, which leaves nine behind it.
    str({0xC9}, "nine zeros behind", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    str({0xC9}, "first string", {0x00});
    // No RET in front: the text starts right behind the zero that ends the string before.
    str({}, "second string", {0x00});
    str({}, "third one", {0x00, 0x00});
    str({0xC9}, "Hello, world", {0xE5});
    str({0xC9, 0x0D, 0x0A}, "line feed first", {0x00});
    std::string wide;
    // Each round adds 13 characters, so the text has 11 + 6 * 13 = 89, with a line end inside it
    // after each round.
    for (int i = 0; i < 6; ++i) wide += "0123456789 \r\n";
    str({0xC9}, "Wide table " + wide, {0x00});
    w.op({0xC9}).text("label cut").at("inside").text("here in the text").op({0x00});
    // The reference gives the label a relocated word that points into the middle of the text.
    w.op({0x21}).ref("inside");
    return w.module();
}

// Half-width katakana: text with "-K" only. Without it the blanks before
// kana decode as backward JR NZ; the NOPs in front keep their targets inside.
ModuleSpec kana_function() {
    CodeWriter w;
    // Must come first, since assign() replaces the code. The blank before C3H below is at 133, and
    // 20H C3H jumps to 133 + 2 - 61 = 74, which lies within these NOPs.
    w.code.assign(128, 0x00);
    w.op({0xC9}).text("\xB6\xC0\xB6\xC5 \xC3\xDE\xBD").op({0x0D, 0x0A, 0x00});
    // The blank after \xB5 also ends the escape; a letter from a to f there would be read as a
    // further hexadecimal digit.
    w.op({0xC9}).text("mixed \xB1\xB2\xB3\xB4\xB5 and words").op({0x00});
    w.op({0xC9}).text("\xA1\xA2\xA3 \xDF\xDE\xA6\xA7\xA8").op({0x00});
    return w.module();
}

GeneratedFile string_file() {
    return {"STRINGS", build_crl({{"STRINGS", string_function()}, {"KANA", kana_function()}})};
}

// Functions that end inside an instruction, at every pending state.
GeneratedFile cut_off_file() {
    const std::vector<Bytes> endings = {
        {0x00, 0xC3, 0x05}, {0x22, 0x34},       {0x3E},
        {0x18},             {0x10, 0x00, 0x38}, {0xCB},
        {0xED},             {0xED, 0x43},       {0xED, 0x43, 0x05},
        {0xED, 0x7B, 0x05}, {0xDD},             {0xDD, 0x36},
        {0xDD, 0x36, 0x05}, {0xDD, 0xCB},       {0xDD, 0xCB, 0x05},
        {0xFD, 0x21, 0x34}, {0xFD, 0x26},       {0xCD, 0x4D, 0x01},
        {0xCD, 0x4D, 0x01, 0x2C}, {0xCD, 0x5C, 0x01}, {0xC4, 0x83, 0x01, 0x01},
        {0xC9, 0x41, 0x42}, {0xC9},
    };
    std::vector<FunctionSpec> functions;
    // Names come from the position in the list, so an ending inserted in the middle renames those
    // behind it.
    for (std::size_t i = 0; i < endings.size(); ++i) functions.push_back({"CUT" + std::to_string(i), {.code = endings[i]}});
    // The code stops exactly where the table does, which leaves no instructions at all.
    functions.push_back({"TABLEEND", {.needed = {"PUTS", "GETS"}, .code = jump_table(2)}});
    // Four bytes, where a table for two functions takes nine, so the code ends within the table.
    functions.push_back({"INTABLE", {.needed = {"PUTS", "GETS"}, .code = {0xC3, 0x00, 0x00, 0xC3}}});
    functions.push_back({"EMPTY", {}});
    return {"CUTS", build_crl(functions)};
}

}  // namespace

std::vector<GeneratedFile> generated_files() {
    return {opcode_file(), symbol_file(), string_file(), cut_off_file(), {"HELLO", sample_crl()}};
}

GeneratedFile reserved_name_file() {
    // The body starts at 9 behind a table for two: CALL MOD, LD HL,AND and JP MOD. Both names are
    // also operator words in assemblers.
    const ModuleSpec calls =
        CodeWriter(2).op({0xCD}).word(3).op({0x21}).word(6).op({0xC3}).word(3).module({"MOD", "AND"});
    return {"RESERVED", build_crl({{"CALLS", calls}})};
}

GeneratedFile target_below_zero_file() {
    // DJNZ at 1 with F0H goes to 3 - 16 = -13. JR C stands at 6 behind its table, and 80H takes it
    // to 8 - 128 = -120.
    return {"BELOW", build_crl({{"DJNZ", {.code = {0x00, 0x10, 0xF0}}},
                                {"JRC", {.needed = {"X"}, .code = with_jump_table(1, {0x38, 0x80})}}})};
}

GeneratedFile leading_quote_file() {
    // The quote opens the text, then the quote stands alone before 0DH.
    Bytes code = {0xC9};
    // The second part begins with the zero that ends the first text. It has zeros inside, so its
    // length must be given: 4 bytes, 10 letters and the last zero make 15.
    for (const std::string& part : {std::string("'abcdefghij"), std::string("\0\xC9'\rabcdefghij\0", 15)}) {
        const Bytes b = text_bytes(part);
        code.insert(code.end(), b.begin(), b.end());
    }
    return {"QUOTE", build_crl({{"QUOTE", {.code = code}}})};
}

}  // namespace murke::test
