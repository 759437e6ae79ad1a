// One pass over each function's lines: every line gets its address and its
// bytes as it comes. A line that names a value defined after it gets the
// room of the length it will have, and its bytes at the function's end, when
// every label is known. An error leaves the line's bytes as zeros so that
// every later address stays right and every error of the input is found.
#include "assembler/assembler.hpp"

#include <algorithm>
#include <array>
#include <iterator>
#include <unordered_map>
#include <utility>

#include "assembler/expression.hpp"
#include "assembler/line_encoding.hpp"
#include "assembler/line_words.hpp"
#include "assembler/listing_syntax.hpp"
#include "assembler/operands.hpp"

namespace murke {

namespace {

// The error for a name in an operand that has no value: a label never
// defined, or a register or condition name, which is never a label.
std::string undefined_name_error(std::string_view name) {
    if (is_register_name(name)) return upper_text(name) + " is a register or condition name, not a value";
    return "undefined label " + upper_text(name);
}

// The operands of an instruction line: at most two on the Z80.
constexpr std::size_t most_operands = 2;

// The operand forms of an instruction line, and which of them have a value.
// The forms behind `count` are the default one.
struct LineOperands {
    std::size_t count = 0;
    std::array<OperandText, most_operands> forms{};
    std::array<Value, most_operands> values{};
    std::size_t value_count = 0;  // of the operands that have a value
    std::size_t value_at = 0;     // the first of them, when there is one
    std::span<const OperandText> form_span() const { return {forms.data(), count}; }
    std::array<std::int32_t, most_operands> numbers() const { return {values[0].number, values[1].number}; }
};

// Where an instruction's relocated word lies, and which of its operands are
// addresses where only a byte fits.
struct WordPlace {
    std::optional<std::uint8_t> relocated_at;
    std::array<bool, most_operands> not_fitting{};
};

struct EncodedLine {
    Encoded encoded;
    WordPlace place;
    std::array<OperandKind, most_operands> kinds{};
};

// The encoding of an instruction form whose bytes depend on no value: a
// mnemonic and the written form of its operands, with no value or with one
// value that is the instruction's word. The Z80 has no instruction whose
// immediate or address is a byte in one form and a word in another of the
// same operand kinds, and no row fixes a word, so every line of such a form
// takes the row its first line took, whatever its value; the value goes into
// the word. The forms met are kept for the run, and their lines skip the
// encoder.
struct FormKey {
    std::uint32_t head = 0;      // the mnemonic and the operand count; 0 for no key
    std::uint64_t operands = 0;  // each operand's form_word
    bool operator==(const FormKey&) const = default;
};

struct SetForm {
    FormKey key;  // no key for a free slot
    Encoded encoded;
    std::array<OperandKind, most_operands> kinds{};
};

// A code line as it is read: at once, or again at the end of the function
// when it names a value not known before.
struct CodeLine {
    LineKind kind = LineKind::instruction;  // db, dw or instruction
    std::string_view text;  // the whole line
    std::size_t number = 0;
    std::uint32_t address = 0;
    std::optional<Mnemonic> mnemonic;
    std::string_view name;          // the mnemonic as written
    std::string_view operands;
};

// A line kept until the function's end, when every label is known: its text,
// read again then, and what the first reading found. A line whose one value
// is a name alone, the word of a form met before, is finished from these
// alone; its text is read again only when that does not finish it.
struct LaterLine {
    std::string_view text;
    std::size_t number = 0;
    std::uint32_t address = 0;
    std::uint32_t room = 0;  // the bytes it takes
    // An instruction line whose one value, not known at first, is the word
    // of a form that depends on no value: that form's bytes (see SetForm),
    // and the key of the value's name when it is a name alone. Such a name
    // is of at most eight characters, found by its key alone: the record
    // keeps no view of it, which makes it a quarter smaller.
    std::optional<Encoded> set_form;
    std::uint64_t name_key = 0;
};

struct PendingEqu {
    std::string_view name;
    std::string_view expression;
    std::int32_t dollar = 0;
    std::size_t line = 0;
};

class SetForms {
public:
    const SetForm* find(const FormKey& key) const {
        for (std::size_t i = first_slot(key); slots_[i].key.head != 0; i = (i + 1) & mask()) {
            if (slots_[i].key == key) return &slots_[i];
        }
        return nullptr;
    }

    // Kept while fewer than half of at most `most_slots` slots are used;
    // beyond that a form is encoded every time. The slots start few and
    // grow fourfold, so that the few forms of most listings take little
    // memory, which stays in the cache.
    void add(const SetForm& form) {
        if (2 * (count_ + 1) > slots_.size()) {
            if (slots_.size() >= most_slots) return;
            grow();
        }
        SetForm& slot = slots_[slot_of(form.key)];
        if (slot.key.head == 0) ++count_;
        slot = form;
    }

private:
    static constexpr std::size_t most_slots = 1024;
    std::size_t mask() const { return slots_.size() - 1; }
    std::size_t first_slot(const FormKey& key) const {
        return static_cast<std::size_t>(((key.operands ^ key.head) * 0x9E3779B97F4A7C15u) >> (64 - size_bits_));
    }
    // The slot of `key`, or the free slot where it belongs.
    std::size_t slot_of(const FormKey& key) const {
        std::size_t i = first_slot(key);
        while (slots_[i].key.head != 0 && slots_[i].key != key) i = (i + 1) & mask();
        return i;
    }
    void grow() {
        std::vector<SetForm> old(4 * slots_.size());
        old.swap(slots_);
        size_bits_ += 2;
        for (const SetForm& form : old) {
            if (form.key.head != 0) slots_[slot_of(form.key)] = form;
        }
    }
    static constexpr unsigned first_size_bits = 4;
    std::vector<SetForm> slots_ = std::vector<SetForm>(std::size_t{1} << first_size_bits);
    unsigned size_bits_ = first_size_bits;
    std::size_t count_ = 0;
};

// How an operand is written, as one number: its syntax and the register or
// condition it names, a byte each, which the compiler reads as one word.
std::uint64_t form_word(const OperandText& f) {
    return std::uint64_t{static_cast<std::uint8_t>(f.kind)} | std::uint64_t{static_cast<std::uint8_t>(f.named.kind)} << 8 |
           std::uint64_t{static_cast<std::uint8_t>(f.named.reg)} << 16 |
           std::uint64_t{static_cast<std::uint8_t>(f.named.condition)} << 24;
}

// The key of a line's instruction form, or no key when the form has more
// than one value or no mnemonic of the Z80.
FormKey form_key(std::optional<Mnemonic> mnemonic, const LineOperands& ops) {
    if (!mnemonic || ops.value_count > 1) return {};
    const auto head = static_cast<std::uint32_t>(1 | static_cast<std::uint8_t>(*mnemonic) << 1 | ops.count << 9);
    return {head, form_word(ops.forms[0]) | form_word(ops.forms[1]) << 32};
}

// The forms of an instruction's operands, at most two. Each form is made
// where it stays: the record is the first thing a line fills. Inlined, as
// the other steps of a line are: a call cost as much as their work.
[[gnu::always_inline]] inline LineOperands operands_of(std::span<const std::string_view> items) {
    const auto form = [&](std::size_t i) { return i < items.size() ? operand_form(items[i]) : OperandText{}; };
    LineOperands ops{items.size(), {form(0), form(1)}};
    for (std::size_t i = ops.count; i-- > 0;) {
        if (!has_value(ops.forms[i].kind)) continue;
        ++ops.value_count;
        ops.value_at = i;
    }
    return ops;
}

// What every function uses in turn, kept so that its room is reserved once
// for the whole run rather than once a line or a function.
struct Workspace {
    bool line_offsets = true;  // each function's record of the lines that gave its bytes kept
    SetForms forms;
    SymbolTable symbols;
    std::vector<LaterLine> later;
    std::vector<PendingEqu> pending;
    std::vector<std::string_view> items;
    std::vector<std::uint8_t> bytes;
    Evaluation evaluation;
    std::string parse_error;
};

class FunctionAssembler {
public:
    FunctionAssembler(Workspace& work, const std::string& file, std::size_t line, std::string name)
        : work_(work), file_(file), line_(line), name_(std::move(name)), lines_at_(line_offsets_from(line)) {
        clear_symbols(work_.symbols);
        work_.later.clear();
        work_.pending.clear();
    }

    const std::string& name() const { return name_; }
    std::size_t line() const { return line_; }

    // One line of the body, the ENDFUNC line included.
    void take(std::size_t n, std::string_view text, const SourceStatement& s, const LineWord& word) {
        if (s.size_comment) size_line_ = {*s.size_comment, n};
        if (!s.label.empty() && word.kind != LineKind::equ) {
            start_code();
            define(s.label, {static_cast<std::int32_t>(address_), 1}, n);
        }
        const std::uint32_t start = address_;
        switch (word.kind) {
        case LineKind::empty:
        case LineKind::function: return;
        case LineKind::endfunc:
            if (!s.operands.empty()) operand_error(n, "ENDFUNC takes no operand");
            return;
        case LineKind::external: return external(s, n);
        case LineKind::equ: return equ(s, n);
        case LineKind::db:
        case LineKind::dw:
            start_code();
            data_line(code_line(n, text, s, word));
            break;
        case LineKind::instruction:
            start_code();
            instruction_line(code_line(n, text, s, word), s);
            break;
        }
        // Without the record this test stays the same on every line: it comes
        // first, so that the lines that give no bytes cost no mispredicted jump.
        if (work_.line_offsets && address_ > start) add_line(lines_at_, start, n);
    }

    // The lines that named later values, then the function's messages into
    // `out`: those of the definitions in line order, those of the EQUs worked
    // out at the end, those of the operands in line order (of the lines taken
    // at once and of the later ones together), the size warning.
    AssembledFunction finish(std::vector<Diagnostic>& out) {
        resolve_pending_equs();
        finishing_ = true;
        const std::size_t relocations_at_once = relocation_count_;
        for (const LaterLine& line : work_.later) finish_later(line);
        relocations_.resize(relocation_count_);
        std::inplace_merge(relocations_.begin(), relocations_.begin() + static_cast<std::ptrdiff_t>(relocations_at_once),
                           relocations_.end());
        check_size_line();
        code_.resize(code_started_ ? address_ - origin() : 0);

        const auto move_all = [&](std::vector<Diagnostic>& from) {
            out.insert(out.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
        };
        move_all(definition_messages_);
        move_all(equ_messages_);
        std::merge(std::make_move_iterator(operand_messages_.begin()), std::make_move_iterator(operand_messages_.end()),
                   std::make_move_iterator(later_messages_.begin()), std::make_move_iterator(later_messages_.end()),
                   std::back_inserter(out), [](const Diagnostic& a, const Diagnostic& b) { return a.line < b.line; });
        move_all(size_message_);

        AssembledFunction f;
        f.crl = {name_, std::move(needed_), std::move(code_), std::move(relocations_)};
        f.file = file_;
        f.line = line_;
        f.lines = std::move(lines_at_);
        return f;
    }

private:
    Workspace& work_;
    const std::string& file_;
    std::size_t line_;
    std::string name_;
    std::vector<std::string> needed_;
    std::uint32_t origin_ = 0;  // the jump table's size, of needed_ as it stands
    std::vector<std::uint8_t> code_;  // behind the jump table
    // Those of the lines taken at once in order, then those of the later
    // ones: the first `relocation_count_`, with room behind them made ahead
    // a block at a time, as for the code, so that adding one is a store.
    std::vector<std::uint16_t> relocations_;
    std::size_t relocation_count_ = 0;
    LineOffsets lines_at_;
    std::vector<Diagnostic> definition_messages_;
    std::vector<Diagnostic> equ_messages_;
    std::vector<Diagnostic> operand_messages_;  // of the lines taken at once
    std::vector<Diagnostic> later_messages_;    // of the lines finished at the end
    std::vector<Diagnostic> size_message_;
    std::optional<std::pair<long, std::size_t>> size_line_;
    bool code_started_ = false;
    bool finishing_ = false;
    std::uint32_t address_ = 0;

    Diagnostic error_at(std::size_t line, std::string text) const {
        return {Diagnostic::Severity::error, file_, line, std::move(text)};
    }
    void definition_error(std::size_t line, std::string text) {
        definition_messages_.push_back(error_at(line, std::move(text)));
    }
    void operand_error(std::size_t line, std::string text) {
        (finishing_ ? later_messages_ : operand_messages_).push_back(error_at(line, std::move(text)));
    }
    // An address where only a byte fits, in a DB item or an operand: built
    // out of line, as it is seldom.
    [[gnu::noinline, gnu::cold]] void not_a_byte_error(std::size_t line, std::string_view operand) {
        operand_error(line, "'" + std::string(operand) + "' is an address, which does not fit a byte");
    }

    std::uint32_t origin() const { return origin_; }

    CodeLine code_line(std::size_t n, std::string_view text, const SourceStatement& s, const LineWord& word) const {
        CodeLine line;
        line.kind = word.kind;
        line.text = text;
        line.number = n;
        line.address = address_;
        line.mnemonic = word.mnemonic;
        line.name = s.mnemonic;
        line.operands = s.operands;
        return line;
    }

    void start_code() {
        if (code_started_) return;
        code_started_ = true;
        address_ = origin();
    }

    // Gives the line at hand `room` bytes, zeros until they are put. The code
    // is zeroed ahead of the address a block at a time, so that a line most
    // often only moves the address; its end is cut off at the function's end.
    void reserve(std::uint32_t room) {
        address_ += room;
        if (address_ - origin() > code_.size()) grow_code();
    }
    void grow_code() { code_.resize(std::max<std::size_t>(address_ - origin(), 2 * code_.size() + 256)); }

    // A relocated word at `address` of the function. Inlined, as
    // operands_of is; only the growth is a call.
    [[gnu::always_inline]] void relocate(std::uint32_t address) {
        if (relocation_count_ == relocations_.size()) grow_relocations();
        relocations_[relocation_count_++] = static_cast<std::uint16_t>(address);
    }
    [[gnu::noinline]] void grow_relocations() { relocations_.resize(2 * relocations_.size() + 64); }

    void put(std::uint32_t address, const std::uint8_t* bytes, std::size_t length) {
        std::uint8_t* to = code_.data() + (address - origin());
        for (std::size_t i = 0; i < length; ++i) to[i] = bytes[i];
    }
    // An instruction's bytes: a loop of a fixed four rounds, which the
    // compiler unrolls.
    void put(std::uint32_t address, const Encoded& encoded) {
        std::uint8_t* to = code_.data() + (address - origin());
        for (std::size_t i = 0; i < encoded.bytes.size(); ++i) {
            if (i < encoded.length) to[i] = encoded.bytes[i];
        }
    }

    // `name` points into the listing, which outlives the table.
    bool define(std::string_view name, Value value, std::size_t line, bool known = true) {
        if (is_register_name(name)) {
            definition_error(line, upper_text(name) + " is a register or condition name, not a label");
            return false;
        }
        const auto [symbol, fresh] = add_symbol(work_.symbols, name, Symbol{value, known}, line);
        if (!fresh) {
            definition_error(line, "label " + upper_text(name) + " is already defined at line " +
                                       std::to_string(symbol_line(work_.symbols, *symbol)));
        }
        return fresh;
    }

    void external(const SourceStatement& s, std::size_t n) {
        const std::string name = upper_text(s.operands);
        if (code_started_) {
            definition_error(n, "EXTERNAL " + name + " after the function's first label or code");
        } else if (!is_name(s.operands)) {
            definition_error(n, "EXTERNAL needs a name, not '" + std::string(s.operands) + "'");
        } else {
            needed_.push_back(name);
            origin_ = jump_table_size(needed_.size());
            define(s.operands, {static_cast<std::int32_t>(3 * needed_.size()), 1}, n);
        }
    }

    void equ(const SourceStatement& s, std::size_t n) {
        if (s.label.empty()) {
            definition_error(n, "EQU without a name");
            return;
        }
        const std::int32_t dollar = static_cast<std::int32_t>(code_started_ ? address_ : origin());
        Evaluation& e = work_.evaluation;
        evaluate(s.operands, work_.symbols, dollar, e);
        if (!e.error.empty()) {
            definition_error(n, e.error);
            define(s.label, {}, n);
        } else if (!e.undefined.empty()) {
            if (define(s.label, {}, n, false)) work_.pending.push_back({s.label, s.operands, dollar, n});
        } else {
            define(s.label, e.value, n);
        }
    }

    // EQUs that name later labels or EQUs, worked out once those are known:
    // each after the pending EQUs it names, on an explicit stack, so that a
    // long chain neither recurses deeply nor takes a round per link.
    void resolve_pending_equs() {
        const std::vector<PendingEqu>& pending = work_.pending;
        if (pending.empty()) return;
        enum class State : std::uint8_t { waiting, named_first, worked_out };
        std::unordered_map<std::string, std::size_t> index;
        for (std::size_t i = 0; i < pending.size(); ++i) index.emplace(upper_text(pending[i].name), i);
        const auto pending_named = [&](std::string_view name) {
            const auto found = index.find(upper_text(name));
            return found == index.end() ? std::nullopt : std::optional<std::size_t>(found->second);
        };
        std::vector<State> state(pending.size(), State::waiting);
        std::vector<std::size_t> stack;
        Evaluation& e = work_.evaluation;
        for (std::size_t root = 0; root < pending.size(); ++root) {
            if (state[root] != State::waiting) continue;
            stack.push_back(root);
            while (!stack.empty()) {
                const std::size_t i = stack.back();
                const PendingEqu& p = pending[i];
                evaluate(p.expression, work_.symbols, p.dollar, e);
                if (state[i] == State::waiting) {
                    state[i] = State::named_first;
                    for (const std::string_view name : e.undefined) {
                        const auto named = pending_named(name);
                        if (named && state[*named] == State::waiting) stack.push_back(*named);
                    }
                    if (stack.back() != i) continue;
                }
                stack.pop_back();
                if (state[i] == State::worked_out) continue;
                state[i] = State::worked_out;
                if (e.undefined.empty()) {
                    *find_symbol(work_.symbols, p.name) = {e.value, true};
                    continue;
                }
                for (const std::string_view name : e.undefined) {
                    const auto named = pending_named(name);
                    const bool cycle = named && state[*named] == State::named_first;
                    equ_messages_.push_back(error_at(p.line, cycle ? "the value of " + upper_text(name) + " depends on itself"
                                                                   : undefined_name_error(name)));
                }
            }
        }
    }

    // Whether the evaluation at hand is a value that a line can take now.
    bool known_now() const {
        const Evaluation& e = work_.evaluation;
        return e.undefined.empty() && e.error.empty() && (e.value.addresses == 0 || e.value.addresses == 1);
    }

    // The value of `text` with its errors reported, every label known.
    std::optional<Value> value_of(std::string_view text, std::int32_t dollar, std::size_t n) {
        const Evaluation& e = work_.evaluation;
        evaluate(text, work_.symbols, dollar, work_.evaluation);
        if (!e.error.empty()) {
            operand_error(n, e.error);
            return std::nullopt;
        }
        for (const std::string_view name : e.undefined) operand_error(n, undefined_name_error(name));
        if (!e.undefined.empty()) return std::nullopt;
        if (e.value.addresses != 0 && e.value.addresses != 1) {
            operand_error(n, "'" + std::string(text) + "' adds addresses: only an address plus or minus a number, or "
                             "the difference of two addresses, has a value");
            return std::nullopt;
        }
        return e.value;
    }

    // A DB or DW line: its room follows from its items alone, its bytes from
    // their values, now or at the end.
    void data_line(const CodeLine& line) {
        const bool words = line.kind == LineKind::dw;
        work_.parse_error.clear();
        data_items(line.operands, work_.items, work_.parse_error);
        if (!work_.parse_error.empty()) {
            operand_error(line.number, work_.parse_error);
            return;
        }
        std::uint32_t room = 0;
        bool strings = false;
        bool known = true;
        for (const std::string_view item : work_.items) {
            if (is_string_item(item)) {
                work_.bytes.clear();
                string_end(item, 0, &work_.bytes);
                room += static_cast<std::uint32_t>(work_.bytes.size());
                strings = true;
                continue;
            }
            room += words ? 2 : 1;
            if (known) {
                evaluate(item, work_.symbols, static_cast<std::int32_t>(line.address), work_.evaluation);
                known = known_now();
            }
        }
        // A string in DW is an error, and the line takes no room.
        if (words && strings) room = 0;
        reserve(room);
        if (known) {
            finish_data(line);
        } else {
            later_line(line, room);
        }
    }

    void finish_data(const CodeLine& line) {
        const bool words = line.kind == LineKind::dw;
        const std::size_t n = line.number;
        work_.parse_error.clear();
        data_items(line.operands, work_.items, work_.parse_error);
        std::vector<std::uint8_t>& bytes = work_.bytes;
        bytes.clear();
        // A line that fails gives neither bytes nor relocations.
        const std::size_t relocations_before = relocation_count_;
        bool failed = false;
        for (const std::string_view item : work_.items) {
            if (is_string_item(item)) {
                if (words) {
                    operand_error(n, "a string in DW");
                    failed = true;
                }
                string_end(item, 0, &bytes);
                continue;
            }
            const std::size_t at = bytes.size();
            bytes.resize(at + (words ? 2 : 1), 0);
            const auto value = value_of(item, static_cast<std::int32_t>(line.address), n);
            if (!value) {
                failed = true;
                continue;
            }
            const std::int32_t v = value->number;
            if (words) {
                if (v < -0x8000 || v > 0xFFFF) {
                    operand_error(n, "value " + std::to_string(v) + " does not fit a word");
                    failed = true;
                }
                if (value->addresses == 1) relocate(line.address + static_cast<std::uint32_t>(at));
                bytes[at] = static_cast<std::uint8_t>(v & 0xFF);
                bytes[at + 1] = static_cast<std::uint8_t>(v >> 8 & 0xFF);
            } else {
                if (value->addresses != 0) {
                    not_a_byte_error(n, item);
                    failed = true;
                } else if (v < -0x80 || v > 0xFF) {
                    operand_error(n, "value " + std::to_string(v) + " does not fit a byte");
                    failed = true;
                }
                bytes[at] = static_cast<std::uint8_t>(v & 0xFF);
            }
        }
        if (failed) {
            relocation_count_ = relocations_before;
            return;
        }
        put(line.address, bytes.data(), bytes.size());
    }

    // An instruction line: taken at once when every operand's value is
    // known; otherwise given the room of its length with stand-ins for the
    // values not known (its own address, in reach of a relative jump, or 0,
    // in range of a byte), and finished at the end.
    void instruction_line(const CodeLine& line, const SourceStatement& s) {
        const auto items = operand_items(line, s);
        if (!items) return;
        LineOperands ops = operands_of(*items);
        std::array<bool, most_operands> unknown{};
        std::uint64_t name_key = 0;
        for (std::size_t i = 0; i < ops.count; ++i) {
            if (!has_value(ops.forms[i].kind)) continue;
            evaluate(ops.forms[i].expression, work_.symbols, static_cast<std::int32_t>(line.address), work_.evaluation);
            ops.values[i] = work_.evaluation.value;
            unknown[i] = !known_now();
            name_key = work_.evaluation.name_key;
        }
        const bool known = std::none_of(unknown.begin(), unknown.end(), [](bool u) { return u; });
        const FormKey key = form_key(line.mnemonic, ops);
        const SetForm* set = key.head != 0 ? work_.forms.find(key) : nullptr;
        if (known) {
            if (set && take_set_form(line.address, set->encoded, word_value(ops, set->encoded))) return;
            const std::optional<EncodedLine> done = encoded(line, ops);
            reserve(done ? done->encoded.length : 0);
            if (!done || !fits(done->place)) return;
            take_bytes(line.address, *done);
            const bool word_value = ops.value_count == 1 && done->encoded.word_position;
            if (key.head != 0 && (ops.value_count == 0 || word_value)) work_.forms.add({key, done->encoded, done->kinds});
            return;
        }
        LaterLine& later = later_line(line, 0);
        if (set && set->encoded.word_position) {
            later.room = set->encoded.length;
            later.set_form = set->encoded;
        } else {
            give_room(line, ops, unknown, key, later);
        }
        reserve(later.room);
        if (later.set_form) later.name_key = name_key;
    }

    // A new record of `line` for the end, `room` its bytes. Its fields are
    // put one by one where it stays: a record made apart and copied would
    // be read whole before the stores of its fields were done.
    LaterLine& later_line(const CodeLine& line, std::uint32_t room) {
        LaterLine& later = work_.later.emplace_back();
        later.text = line.text;
        later.number = line.number;
        later.address = line.address;
        later.room = room;
        return later;
    }

    // A line kept for the end: a name alone known now, the word of its form,
    // is put at once; every other line is read again and finished as it was
    // first read.
    void finish_later(const LaterLine& later) {
        if (later.set_form && later.name_key != 0) {
            const Symbol* found = find_symbol(work_.symbols, {}, later.name_key);
            if (found && found->known && (found->value.addresses == 0 || found->value.addresses == 1) &&
                take_set_form(later.address, *later.set_form, found->value)) {
                return;
            }
        }
        const SourceStatement s = parse_statement(later.text);
        const LineWord word = line_word(s);
        CodeLine line = code_line(later.number, later.text, s, word);
        line.address = later.address;
        if (word.kind != LineKind::instruction) {
            finish_data(line);
        } else if (const auto items = operand_items(line, s)) {
            LineOperands ops = operands_of(*items);
            finish_instruction(line, ops, later);
        }
    }

    void finish_instruction(const CodeLine& line, LineOperands& ops, const LaterLine& later) {
        bool failed = false;
        for (std::size_t i = 0; i < ops.count; ++i) {
            if (!has_value(ops.forms[i].kind)) continue;
            const auto v = value_of(ops.forms[i].expression, static_cast<std::int32_t>(line.address), line.number);
            failed = failed || !v;
            if (v) ops.values[i] = *v;
        }
        if (failed) return;
        if (later.set_form && take_set_form(line.address, *later.set_form, word_value(ops, *later.set_form))) return;
        const std::optional<EncodedLine> done = encoded(line, ops);
        if (!done || !fits(done->place)) return;
        if (done->encoded.length != later.room) {
            operand_error(line.number, "the length of this line depends on a value defined after it");
            return;
        }
        take_bytes(line.address, *done);
    }

    // The operand texts of an instruction line, or nothing when they are
    // malformed. Inlined, as operands_of is.
    [[gnu::always_inline]] std::optional<std::span<const std::string_view>> operand_items(const CodeLine& line,
                                                                                           const SourceStatement& s) {
        std::span<const std::string_view> items(s.items.data(), s.item_count);
        if (!s.split) {
            std::string& parse_error = work_.parse_error;
            parse_error.clear();
            split_operands(line.operands, work_.items, parse_error);
            if (!parse_error.empty()) {
                operand_error(line.number, parse_error);
                return std::nullopt;
            }
            items = work_.items;
        }
        if (items.size() > most_operands) {
            operand_error(line.number, upper_text(line.name) + ": too many operands");
            return std::nullopt;
        }
        return items;
    }

    // The bytes of an instruction line whose values are all worked out, with
    // its errors reported; nothing when the Z80 has no such instruction.
    std::optional<EncodedLine> encoded(const CodeLine& line, const LineOperands& ops) {
        const std::array<std::int32_t, most_operands> numbers = ops.numbers();
        const LineEncoding encoding = encode_line(line.mnemonic, line.name, ops.form_span(), {numbers.data(), ops.count},
                                                  static_cast<std::uint16_t>(line.address));
        if (!encoding.encoded) {
            operand_error(line.number, encoding.error);
            return std::nullopt;
        }
        const WordPlace place = word_place(encoding.encoded->word_position, encoding.kinds, ops);
        for (std::size_t i = 0; i < ops.count; ++i) {
            if (place.not_fitting[i]) {
                not_a_byte_error(line.number, ops.forms[i].expression);
            }
        }
        return EncodedLine{*encoding.encoded, place, encoding.kinds};
    }

    // The room of a line with values not known yet, into `later`: its length
    // with stand-ins for them, or 0 when no stand-in gives an instruction.
    void give_room(const CodeLine& line, const LineOperands& ops, const std::array<bool, most_operands>& unknown,
                   const FormKey& key, LaterLine& later) {
        std::array<std::int32_t, most_operands> numbers = ops.numbers();
        for (const std::int32_t stand_in : {static_cast<std::int32_t>(line.address), 0}) {
            for (std::size_t i = 0; i < ops.count; ++i) {
                if (unknown[i]) numbers[i] = stand_in;
            }
            const LineEncoding encoding = encode_line(line.mnemonic, line.name, ops.form_span(), {numbers.data(), ops.count},
                                                      static_cast<std::uint16_t>(line.address));
            if (!encoding.encoded) continue;
            later.room = encoding.encoded->length;
            if (key.head != 0 && encoding.encoded->word_position) {
                later.set_form = *encoding.encoded;
                work_.forms.add({key, *encoding.encoded, encoding.kinds});
            }
            return;
        }
        later.room = 0;
    }

    // The bytes of a line of a form met before, its values all known: false
    // when its value does not fit a word, which the encoder is left to say.
    // The value of such a form, when it has one, is the word of an immediate
    // or an address: relocated when it is an address. Inlined, as
    // operands_of is.
    [[gnu::always_inline]] bool take_set_form(std::uint32_t address, const Encoded& form, Value value) {
        const std::optional<std::uint8_t> word = form.word_position;
        if (word && (value.number < 0 || value.number > 0xFFFF)) return false;
        if (!finishing_) reserve(form.length);
        put(address, form);
        if (!word) return true;
        // The value into the word, low byte first.
        std::uint8_t* to = code_.data() + (address - origin()) + *word;
        to[0] = static_cast<std::uint8_t>(value.number & 0xFF);
        to[1] = static_cast<std::uint8_t>(value.number >> 8 & 0xFF);
        if (value.addresses != 0) relocate(address + *word);
        return true;
    }

    // The value of a form's word, of a line whose operand values are worked out.
    static Value word_value(const LineOperands& ops, const Encoded& form) {
        return form.word_position ? ops.values[ops.value_at] : Value{};
    }

    // An operand that is an address is relocated where it is the word of the
    // instruction, and refused where it is a byte; a relative jump takes it
    // as its target.
    static WordPlace word_place(std::optional<std::uint8_t> word, const std::array<OperandKind, most_operands>& kinds,
                                const LineOperands& ops) {
        WordPlace place;
        for (std::size_t i = 0; i < ops.count; ++i) {
            if (ops.values[i].addresses == 0) continue;
            const OperandKind kind = kinds[i];
            if (kind == OperandKind::relative) continue;
            if ((kind == OperandKind::immediate || kind == OperandKind::memory) && word && !place.relocated_at) {
                place.relocated_at = *word;
            } else {
                place.not_fitting[i] = true;
            }
        }
        return place;
    }

    static bool fits(const WordPlace& place) {
        return std::none_of(place.not_fitting.begin(), place.not_fitting.end(), [](bool b) { return b; });
    }

    void take_bytes(std::uint32_t address, const EncodedLine& line) {
        put(address, line.encoded);
        if (line.place.relocated_at) relocate(address + *line.place.relocated_at);
    }

    void check_size_line() {
        if (!size_line_) return;
        const std::uint32_t length = code_started_ ? address_ : origin();
        if (size_line_->first != static_cast<long>(length)) {
            size_message_.push_back({Diagnostic::Severity::warning, file_, size_line_->second,
                                     ";size " + std::to_string(size_line_->first) + " differs from the " +
                                         std::to_string(length) + " bytes assembled"});
        }
    }
};

// The lines of one listing: those outside FUNCTION blocks and those that say
// where a block begins and ends are the listing's own; each block's body goes
// to its function. The listing's messages come first, then its functions'.
// The pieces of the listing before a line outside every block are let go.
void assemble_source(const std::string& source_name, ListingLines& lines, Workspace& work, Assembly& assembly) {
    std::vector<Diagnostic> listing_messages;
    std::vector<Diagnostic> function_messages;
    std::optional<FunctionAssembler> open;
    const auto error = [&](std::size_t line, std::string text) {
        listing_messages.push_back({Diagnostic::Severity::error, source_name, line, std::move(text)});
    };
    const auto close = [&] {
        assembly.functions.push_back(open->finish(function_messages));
        open.reset();
    };
    const auto unended = [&] { error(open->line(), "FUNCTION " + open->name() + " has no ENDFUNC"); };
    std::string_view text;
    for (std::size_t n = 1; lines.next(text); ++n) {
        if (!open) lines.release_earlier();
        const SourceStatement s = parse_statement(text);
        if (!s.error.empty()) {
            error(n, s.error);
            continue;
        }
        const LineWord word = line_word(s);
        if (word.kind == LineKind::function) {
            if (open) {
                unended();
                close();
            }
            if (!s.label.empty()) error(n, "a label on a FUNCTION line");
            open.emplace(work, source_name, n, upper_text(s.operands));
            if (open->name().empty()) error(n, "FUNCTION without a name");
        } else if (open) {
            open->take(n, text, s, word);
            if (word.kind == LineKind::endfunc) close();
        } else if (!s.mnemonic.empty() || !s.label.empty()) {
            error(n, upper_text(s.mnemonic.empty() ? s.label : s.mnemonic) + " outside a FUNCTION block");
        }
    }
    if (open) {
        unended();
        close();
    }
    for (std::vector<Diagnostic>* messages : {&listing_messages, &function_messages}) {
        assembly.diagnostics.insert(assembly.diagnostics.end(), std::make_move_iterator(messages->begin()),
                                    std::make_move_iterator(messages->end()));
    }
}

}  // namespace

bool has_errors(const Assembly& assembly) {
    return std::any_of(assembly.diagnostics.begin(), assembly.diagnostics.end(),
                       [](const Diagnostic& d) { return d.severity == Diagnostic::Severity::error; });
}

std::size_t line_of_offset(const AssembledFunction& f, std::uint32_t offset) {
    return line_at(f.lines, f.line, offset);
}

struct Assembler::Work {
    Workspace workspace;
    Assembly assembly;
};

Assembler::Assembler(bool line_offsets) : work_(std::make_unique<Work>()) {
    work_->workspace.line_offsets = line_offsets;
}
Assembler::~Assembler() = default;

void Assembler::add_listing(const std::string& name, ListingLines& lines) {
    assemble_source(name, lines, work_->workspace, work_->assembly);
}

Assembly Assembler::finish() && {
    Assembly assembly = std::move(work_->assembly);
    // The functions' room is given back before the file's bytes take theirs,
    // which can then take the same memory.
    work_.reset();
    // The writer takes the functions side by side: lent to it, not copied.
    std::vector<CrlFunction> functions;
    functions.reserve(assembly.functions.size());
    for (AssembledFunction& f : assembly.functions) functions.push_back(std::move(f.crl));
    CrlImage image = write_crl(functions);
    for (std::size_t i = 0; i < functions.size(); ++i) assembly.functions[i].crl = std::move(functions[i]);
    for (const CrlWriteProblem& p : image.problems) {
        if (p.function == CrlWriteProblem::whole_file) {
            assembly.diagnostics.push_back({Diagnostic::Severity::error, {}, 0, p.text});
        } else {
            const AssembledFunction& f = assembly.functions[p.function];
            assembly.diagnostics.push_back({Diagnostic::Severity::error, f.file, f.line, p.text});
        }
    }
    if (!has_errors(assembly)) assembly.file = std::move(image.bytes);
    return assembly;
}

Assembly assemble(std::span<const SourceText> sources) {
    Assembler assembler;
    for (const SourceText& source : sources) {
        ListingLines lines(source.text);
        assembler.add_listing(source.name, lines);
    }
    return std::move(assembler).finish();
}

}  // namespace murke
