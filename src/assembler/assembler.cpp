// The two passes over one function: the first gives every line its address
// and defines the labels, the second works out the operands and takes the
// bytes. Lines are parsed once; an error leaves the line's bytes as zeros so
// that every later address stays right and every error of the input is found.
#include "assembler/assembler.hpp"

#include <algorithm>
#include <array>
#include <unordered_map>

#include "assembler/expression.hpp"
#include "assembler/line_encoding.hpp"
#include "assembler/listing_syntax.hpp"
#include "assembler/operands.hpp"

namespace murke {

namespace {

enum class Pass { addresses, bytes };

constexpr char end_mark = 0x1A;

// What a line's mnemonic makes of it.
enum class LineKind : std::uint8_t { empty, function, endfunc, external, equ, db, dw, instruction };

LineKind kind_of(std::string_view mnemonic) {
    if (mnemonic.empty()) return LineKind::empty;
    if (mnemonic == "FUNCTION") return LineKind::function;
    if (mnemonic == "ENDFUNC") return LineKind::endfunc;
    if (mnemonic == "EXTERNAL") return LineKind::external;
    if (mnemonic == "EQU") return LineKind::equ;
    if (mnemonic == "DB") return LineKind::db;
    if (mnemonic == "DW") return LineKind::dw;
    return LineKind::instruction;
}

struct Line {
    std::size_t number = 0;
    SourceStatement statement;
    LineKind kind = LineKind::empty;
    std::optional<Mnemonic> mnemonic;  // of an instruction line
};

struct FunctionSource {
    std::string file;
    std::size_t line = 0;
    std::string name;
    std::vector<Line> body;  // between FUNCTION and ENDFUNC, the ENDFUNC line last
};

class Diagnostics {
public:
    Diagnostics(std::vector<Diagnostic>& out, std::string file) : out_(out), file_(std::move(file)) {}
    void error(std::size_t line, std::string text) { out_.push_back({Diagnostic::Severity::error, file_, line, std::move(text)}); }
    void warning(std::size_t line, std::string text) {
        out_.push_back({Diagnostic::Severity::warning, file_, line, std::move(text)});
    }

private:
    std::vector<Diagnostic>& out_;
    std::string file_;
};

// Calls `take` with every line of `text`, numbered from 1, without its line
// end and the end marks in front of it (listings joined behind one are read
// on), and with the same line of `upper`, the text upper-cased.
template <typename Take>
void for_each_line(std::string_view text, std::string_view upper, Take take) {
    for (std::size_t start = 0, number = 1; start < text.size(); ++number) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        while (!line.empty() && line.front() == end_mark) line.remove_prefix(1);
        take(number, line, upper.substr(static_cast<std::size_t>(line.data() - text.data()), line.size()));
        start = end + 1;
    }
}

// Cuts a listing into its FUNCTION blocks; `upper` is its text upper-cased,
// into which the blocks' names and labels point.
std::vector<FunctionSource> function_blocks(const SourceText& source, std::string_view upper, Diagnostics& diag) {
    std::vector<FunctionSource> blocks;
    bool open = false;
    for_each_line(source.text, upper, [&](std::size_t number, std::string_view text, std::string_view upper_line) {
        SourceStatement s = parse_statement(text, upper_line);
        if (!s.error.empty()) {
            diag.error(number, s.error);
            return;
        }
        const LineKind kind = kind_of(s.mnemonic);
        if (kind == LineKind::function) {
            if (open) diag.error(blocks.back().line, "FUNCTION " + blocks.back().name + " has no ENDFUNC");
            if (!s.label.empty()) diag.error(number, "a label on a FUNCTION line");
            blocks.push_back({source.name, number, std::string(s.upper_operands), {}});
            if (blocks.back().name.empty()) diag.error(number, "FUNCTION without a name");
            open = true;
        } else if (open) {
            if (kind == LineKind::endfunc) open = false;
            const std::optional<Mnemonic> m = kind == LineKind::instruction ? find_mnemonic(s.mnemonic) : std::nullopt;
            blocks.back().body.push_back({number, std::move(s), kind, m});
        } else if (!s.mnemonic.empty() || !s.label.empty()) {
            diag.error(number, std::string(s.mnemonic.empty() ? s.label : s.mnemonic) + " outside a FUNCTION block");
        }
    });
    if (open) diag.error(blocks.back().line, "FUNCTION " + blocks.back().name + " has no ENDFUNC");
    return blocks;
}

// The upper-cased bytes of `part`, a view into the statement's operands.
std::string_view upper_of(const SourceStatement& s, std::string_view part) {
    if (part.empty()) return {};
    return s.upper_operands.substr(static_cast<std::size_t>(part.data() - s.operands.data()), part.size());
}

// The operands of an instruction line: at most two on the Z80.
constexpr std::size_t most_operands = 2;

struct LineOperands {
    std::size_t count = 0;
    std::array<OperandText, most_operands> forms{};
    std::array<Value, most_operands> values{};
    std::array<std::int32_t, most_operands> numbers{};
    std::array<bool, most_operands> unknown{};
    std::span<const OperandText> form_span() const { return {forms.data(), count}; }
    std::span<const std::int32_t> number_span() const { return {numbers.data(), count}; }
};

// Where an instruction's relocated word lies, and which of its operands are
// addresses where only a byte fits.
struct WordPlace {
    std::optional<std::uint8_t> relocated_at;
    std::array<bool, most_operands> not_fitting{};
};

// An instruction line encoded in the first pass, all its values known.
struct FinishedLine {
    Encoded encoded;
    WordPlace place;
};

struct PendingEqu {
    std::string_view name;
    std::string_view expression;
    std::string_view upper_expression;
    std::int32_t dollar = 0;
    std::size_t line = 0;
};

class FunctionAssembler {
public:
    FunctionAssembler(const FunctionSource& source, Diagnostics& diag) : source_(source), diag_(diag) {}

    AssembledFunction run() {
        lengths_.reserve(source_.body.size());
        finished_.assign(source_.body.size(), std::nullopt);
        parsed_.assign(source_.body.size(), std::nullopt);
        reserve_symbols(symbols_, source_.body.size());  // at most a name per line: no growing
        walk(Pass::addresses);
        resolve_pending_equs();
        walk(Pass::bytes);
        AssembledFunction f;
        f.crl = {source_.name, needed_, std::move(code_), std::move(relocations_)};
        f.file = source_.file;
        f.line = source_.line;
        f.lines = std::move(lines_at_);
        return f;
    }

private:
    const FunctionSource& source_;
    Diagnostics& diag_;
    SymbolTable symbols_;
    std::vector<PendingEqu> pending_;
    std::vector<std::string> needed_;
    std::vector<std::size_t> lengths_;  // per body line, from the first pass
    std::vector<std::uint8_t> code_;    // behind the jump table
    std::vector<std::uint16_t> relocations_;
    std::vector<LineAt> lines_at_;
    std::vector<std::string_view> operand_texts_;  // of the line at hand, kept for its room
    std::vector<std::optional<FinishedLine>> finished_;  // per body line
    // Per body line: the operands of an instruction line parsed in the first
    // pass but not finished there, for the second to work out again.
    std::vector<std::optional<LineOperands>> parsed_;
    std::optional<std::pair<long, std::size_t>> size_line_;
    bool code_started_ = false;
    std::uint32_t address_ = 0;
    Pass pass_ = Pass::addresses;
    std::size_t current_ = 0;  // the body line being handled

    bool final_pass() const { return pass_ == Pass::bytes; }
    void error(std::size_t line, std::string text) {
        if (final_pass()) diag_.error(line, std::move(text));
    }

    void start_code() {
        if (code_started_) return;
        code_started_ = true;
        address_ = jump_table_size(needed_.size());
    }

    // `name` points into the upper-cased listing, which outlives the table.
    bool define(std::string_view name, Value value, std::size_t line, bool known = true) {
        if (is_register_name(name)) {
            diag_.error(line, std::string(name) + " is a register or condition name, not a label");
            return false;
        }
        const auto [symbol, fresh] = add_symbol(symbols_, name, Symbol{value, known, line});
        if (!fresh) {
            diag_.error(line, "label " + std::string(name) + " is already defined at line " + std::to_string(symbol->line));
        }
        return fresh;
    }

    void walk(Pass pass) {
        pass_ = pass;
        code_started_ = false;
        address_ = 0;
        for (std::size_t i = 0; i < source_.body.size(); ++i) {
            const Line& line = source_.body[i];
            current_ = i;
            const std::size_t length = statement(line);
            if (pass == Pass::addresses) {
                lengths_.push_back(length);
            } else {
                // A line that failed keeps the room the first pass gave it.
                if (code_started_ && code_.size() < address_ - origin()) code_.resize(address_ - origin(), 0);
                if (length != lengths_[i]) {
                    diag_.error(line.number, "the length of this line depends on a value defined after it");
                }
                if (length > 0) lines_at_.push_back({address_ - static_cast<std::uint32_t>(length), line.number});
            }
        }
        if (final_pass()) check_size_line();
    }

    std::uint32_t origin() const { return jump_table_size(needed_.size()); }

    // Handles one line; answers the bytes it takes.
    std::size_t statement(const Line& line) {
        const SourceStatement& s = line.statement;
        const std::size_t n = line.number;
        if (s.size_comment) size_line_ = {*s.size_comment, n};
        if (!s.label.empty() && line.kind != LineKind::equ) {
            start_code();
            if (!final_pass()) define(s.label, {static_cast<std::int32_t>(address_), 1}, n);
        }
        if (line.kind == LineKind::empty || line.kind == LineKind::endfunc) {
            if (line.kind == LineKind::endfunc && !s.operands.empty()) error(n, "ENDFUNC takes no operand");
            return 0;
        }
        if (line.kind == LineKind::external) return external(s, n);
        if (line.kind == LineKind::equ) return equ(s, n);
        start_code();
        const std::uint32_t start = address_;
        if (line.kind == LineKind::db || line.kind == LineKind::dw) {
            data(s, n, line.kind == LineKind::dw);
        } else {
            instruction(s, line.mnemonic, n);
        }
        if (final_pass() && address_ == start) address_ += static_cast<std::uint32_t>(lengths_[current_]);
        return address_ - start;
    }

    std::size_t external(const SourceStatement& s, std::size_t n) {
        if (final_pass()) return 0;
        const std::string_view name = s.upper_operands;
        if (code_started_) {
            diag_.error(n, "EXTERNAL " + std::string(name) + " after the function's first label or code");
        } else if (!is_name(name)) {
            diag_.error(n, "EXTERNAL needs a name, not '" + std::string(s.operands) + "'");
        } else {
            needed_.emplace_back(name);
            define(name, {static_cast<std::int32_t>(3 * needed_.size()), 1}, n);
        }
        return 0;
    }

    std::size_t equ(const SourceStatement& s, std::size_t n) {
        if (final_pass()) return 0;
        if (s.label.empty()) {
            diag_.error(n, "EQU without a name");
            return 0;
        }
        const std::int32_t dollar = static_cast<std::int32_t>(code_started_ ? address_ : origin());
        const Evaluation e = evaluate(s.operands, s.upper_operands, symbols_, dollar);
        if (!e.error.empty()) {
            diag_.error(n, e.error);
            define(s.label, {}, n);
        } else if (!e.undefined.empty()) {
            if (define(s.label, {}, n, false)) pending_.push_back({s.label, s.operands, s.upper_operands, dollar, n});
        } else {
            define(s.label, e.value, n);
        }
        return 0;
    }

    // EQUs that name later labels or EQUs, worked out once those are known:
    // each after the pending EQUs it names, on an explicit stack, so that a
    // long chain neither recurses deeply nor takes a round per link.
    void resolve_pending_equs() {
        enum class State : std::uint8_t { waiting, named_first, worked_out };
        std::unordered_map<std::string_view, std::size_t> index;
        for (std::size_t i = 0; i < pending_.size(); ++i) index.emplace(pending_[i].name, i);
        std::vector<State> state(pending_.size(), State::waiting);
        std::vector<std::size_t> stack;
        for (std::size_t root = 0; root < pending_.size(); ++root) {
            if (state[root] != State::waiting) continue;
            stack.push_back(root);
            while (!stack.empty()) {
                const std::size_t i = stack.back();
                const PendingEqu& p = pending_[i];
                const Evaluation e = evaluate(p.expression, p.upper_expression, symbols_, p.dollar);
                if (state[i] == State::waiting) {
                    state[i] = State::named_first;
                    for (const std::string_view name : e.undefined) {
                        const auto found = index.find(name);
                        if (found != index.end() && state[found->second] == State::waiting) stack.push_back(found->second);
                    }
                    if (stack.back() != i) continue;
                }
                stack.pop_back();
                if (state[i] == State::worked_out) continue;
                state[i] = State::worked_out;
                if (e.undefined.empty()) {
                    *find_symbol(symbols_, p.name) = {e.value, true, p.line};
                    continue;
                }
                for (const std::string_view name : e.undefined) {
                    const auto found = index.find(name);
                    const bool cycle = found != index.end() && state[found->second] == State::named_first;
                    diag_.error(p.line, cycle ? "the value of " + std::string(name) + " depends on itself"
                                              : "undefined label " + std::string(name));
                }
            }
        }
    }

    // The value of `text` in the second pass, with its errors reported.
    std::optional<Value> value_of(std::string_view text, std::string_view upper, std::int32_t dollar, std::size_t n) {
        const Evaluation e = evaluate(text, upper, symbols_, dollar);
        if (!e.error.empty()) {
            error(n, e.error);
            return std::nullopt;
        }
        for (const std::string_view name : e.undefined) error(n, "undefined label " + std::string(name));
        if (!e.undefined.empty()) return std::nullopt;
        if (e.value.addresses != 0 && e.value.addresses != 1) {
            error(n, "'" + std::string(text) + "' adds addresses: only an address plus or minus a number, or the difference "
                     "of two addresses, has a value");
            return std::nullopt;
        }
        return e.value;
    }

    void data(const SourceStatement& s, std::size_t n, bool words) {
        std::string parse_error;
        const std::vector<DataItem> items = data_items(s.operands, parse_error);
        if (!parse_error.empty()) {
            error(n, parse_error);
            return;
        }
        const std::int32_t dollar = static_cast<std::int32_t>(address_);
        std::vector<std::uint8_t> bytes;
        bool failed = false;
        for (const DataItem& item : items) {
            if (item.string) {
                if (words) {
                    error(n, "a string in DW");
                    failed = true;
                }
                bytes.insert(bytes.end(), item.string->begin(), item.string->end());
                continue;
            }
            const std::size_t at = bytes.size();
            bytes.resize(at + (words ? 2 : 1), 0);
            if (!final_pass()) continue;
            const auto value = value_of(item.expression, upper_of(s, item.expression), dollar, n);
            if (!value) {
                failed = true;
                continue;
            }
            const std::int32_t v = value->number;
            if (words) {
                if (v < -0x8000 || v > 0xFFFF) {
                    error(n, "value " + std::to_string(v) + " does not fit a word");
                    failed = true;
                }
                if (value->addresses == 1) relocations_.push_back(static_cast<std::uint16_t>(address_ + at));
                bytes[at] = static_cast<std::uint8_t>(v & 0xFF);
                bytes[at + 1] = static_cast<std::uint8_t>(v >> 8 & 0xFF);
            } else {
                if (value->addresses != 0) {
                    error(n, "'" + std::string(item.expression) + "' is an address, which does not fit a byte");
                    failed = true;
                } else if (v < -0x80 || v > 0xFF) {
                    error(n, "value " + std::to_string(v) + " does not fit a byte");
                    failed = true;
                }
                bytes[at] = static_cast<std::uint8_t>(v & 0xFF);
            }
        }
        if (failed) return;
        if (final_pass()) code_.insert(code_.end(), bytes.begin(), bytes.end());
        address_ += static_cast<std::uint32_t>(bytes.size());
    }

    void instruction(const SourceStatement& s, std::optional<Mnemonic> mnemonic, std::size_t n) {
        if (final_pass() && finished_[current_]) {
            take_bytes(finished_[current_]->encoded, finished_[current_]->place);
            return;
        }
        LineOperands line;
        if (final_pass() && parsed_[current_]) {
            line.count = parsed_[current_]->count;
            line.forms = parsed_[current_]->forms;
        } else if (!parse_operands(s, n, line)) {
            return;
        }
        bool failed = false;
        for (std::size_t i = 0; i < line.count; ++i) {
            const OperandText& form = line.forms[i];
            if (!has_value(form.kind)) continue;
            if (final_pass()) {
                const auto v =
                    value_of(form.expression, upper_of(s, form.expression), static_cast<std::int32_t>(address_), n);
                failed = failed || !v;
                if (v) line.values[i] = *v;
            } else {
                const Evaluation e = evaluate(form.expression, upper_of(s, form.expression), symbols_,
                                              static_cast<std::int32_t>(address_));
                line.values[i] = e.value;
                // A value the second pass refuses is never kept as known.
                line.unknown[i] = !e.undefined.empty() || !e.error.empty() || e.value.addresses < 0 ||
                                  e.value.addresses > 1;
            }
            line.numbers[i] = line.values[i].number;
        }
        if (failed) return;
        if (!final_pass()) {
            address_ += static_cast<std::uint32_t>(first_pass_bytes(mnemonic, s.mnemonic, line));
            if (!finished_[current_]) parsed_[current_] = line;
            return;
        }
        const LineEncoding encoding = encode_line(mnemonic, s.mnemonic, line.form_span(), line.number_span(),
                                                  static_cast<std::uint16_t>(address_));
        if (!encoding.encoded) {
            error(n, encoding.error);
            return;
        }
        const WordPlace place = word_place(encoding, line);
        for (std::size_t i = 0; i < line.count; ++i) {
            if (place.not_fitting[i]) {
                error(n, "'" + std::string(line.forms[i].expression) + "' is an address, which does not fit a byte");
            }
        }
        if (fits(place)) take_bytes(*encoding.encoded, place);
    }

    // The operand forms of an instruction line, or false when they are malformed.
    bool parse_operands(const SourceStatement& s, std::size_t n, LineOperands& line) {
        std::string parse_error;
        split_operands(s.operands, operand_texts_, parse_error);
        if (!parse_error.empty()) {
            error(n, parse_error);
            return false;
        }
        if (operand_texts_.size() > most_operands) {
            error(n, std::string(s.mnemonic) + ": too many operands");
            return false;
        }
        line.count = operand_texts_.size();
        for (std::size_t i = 0; i < line.count; ++i) line.forms[i] = operand_form(operand_texts_[i]);
        return true;
    }

    // The length of an instruction whose operands may name later labels:
    // those are taken as its own address (a relative jump in reach), or as 0
    // (a byte in range).
    // A line whose operands are all known has its bytes already: they are
    // kept for the second pass.
    std::size_t first_pass_bytes(std::optional<Mnemonic> mnemonic, std::string_view name, LineOperands line) {
        if (std::none_of(line.unknown.begin(), line.unknown.end(), [](bool u) { return u; })) {
            const LineEncoding encoding =
                encode_line(mnemonic, name, line.form_span(), line.number_span(), static_cast<std::uint16_t>(address_));
            if (!encoding.encoded) return 0;
            const WordPlace place = word_place(encoding, line);
            if (fits(place)) finished_[current_] = FinishedLine{*encoding.encoded, place};
            return encoding.encoded->length;
        }
        for (const std::int32_t stand_in : {static_cast<std::int32_t>(address_), 0}) {
            for (std::size_t i = 0; i < line.count; ++i) {
                if (line.unknown[i]) line.numbers[i] = stand_in;
            }
            const LineEncoding encoding =
                encode_line(mnemonic, name, line.form_span(), line.number_span(), static_cast<std::uint16_t>(address_));
            if (encoding.encoded) return encoding.encoded->length;
        }
        return 0;
    }

    // An operand that is an address is relocated where it is the word of the
    // instruction, and refused where it is a byte; a relative jump takes it
    // as its target.
    static WordPlace word_place(const LineEncoding& encoding, const LineOperands& line) {
        const std::optional<std::uint8_t>& word = encoding.encoded->word_position;
        WordPlace place;
        for (std::size_t i = 0; i < line.count; ++i) {
            if (line.values[i].addresses == 0) continue;
            const OperandKind kind = encoding.kinds[i];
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

    void take_bytes(const Encoded& encoded, const WordPlace& place) {
        code_.insert(code_.end(), encoded.bytes.begin(), encoded.bytes.begin() + encoded.length);
        if (place.relocated_at) relocations_.push_back(static_cast<std::uint16_t>(address_ + *place.relocated_at));
        address_ += encoded.length;
    }

    void check_size_line() {
        if (!size_line_) return;
        const std::uint32_t length = code_started_ ? address_ : origin();
        if (size_line_->first != static_cast<long>(length)) {
            diag_.warning(size_line_->second, ";size " + std::to_string(size_line_->first) + " differs from the " +
                                                  std::to_string(length) + " bytes assembled");
        }
    }
};

}  // namespace

bool has_errors(const Assembly& assembly) {
    return std::any_of(assembly.diagnostics.begin(), assembly.diagnostics.end(),
                       [](const Diagnostic& d) { return d.severity == Diagnostic::Severity::error; });
}

std::size_t line_of_offset(const AssembledFunction& f, std::uint32_t offset) {
    const auto after = std::upper_bound(f.lines.begin(), f.lines.end(), offset,
                                        [](std::uint32_t o, const LineAt& at) { return o < at.offset; });
    return after == f.lines.begin() ? f.line : std::prev(after)->line;
}

Assembly assemble(std::span<const SourceText> sources) {
    Assembly assembly;
    for (const SourceText& source : sources) {
        Diagnostics diag(assembly.diagnostics, source.name);
        const std::string upper = upper_text(source.text);
        for (const FunctionSource& block : function_blocks(source, upper, diag)) {
            assembly.functions.push_back(FunctionAssembler(block, diag).run());
        }
    }
    std::vector<CrlFunction> functions;
    for (const AssembledFunction& f : assembly.functions) functions.push_back(f.crl);
    CrlImage image = write_crl(functions);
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

}  // namespace murke
