// Splitting listing lines. A line is [LABEL:] [MNEMONIC [OPERANDS]] [;COMMENT],
// or NAME EQU VALUE; mnemonics and names are taken in either case.
#include "assembler/listing_syntax.hpp"

#include <algorithm>
#include <charconv>

namespace murke {

namespace {

constexpr char quote = '\'';

// The scans of parse_statement, over the bytes from `p` to `end`.
const char* blanks_end(const char* p, const char* end) {
    while (p != end && is_blank(*p)) ++p;
    return p;
}
// Where the blanks that end the text from `from` to `p` begin.
const char* blanks_start(const char* from, const char* p) {
    while (p != from && is_blank(p[-1])) --p;
    return p;
}
const char* name_end(const char* p, const char* end) {
    if (p == end || !is_name_start(*p)) return p;
    const char* q = p + 1;
    while (q != end && is_name_char(*q)) ++q;
    return q;
}
// name_end for a word behind a label, which can only be the mnemonic: its
// characters are packed into `key` on the way, as packed_name packs them.
const char* mnemonic_end(const char* p, const char* end, std::uint64_t& key) {
    key = 0;
    if (p == end || !is_name_start(*p)) return p;
    key = packed_on(0, *p);
    const char* q = p + 1;
    while (q != end && is_name_char(*q)) key = packed_on(key, *q++);
    return q;
}
std::string_view view(const char* from, const char* to) { return {from, static_cast<std::size_t>(to - from)}; }

// True when only blanks stand between `i` and a comma or the end.
bool item_ends_at(std::string_view text, std::size_t i) {
    i = skip_blanks(text, i);
    return i == text.size() || text[i] == ',';
}

// The quote of AF' is no string.
bool is_af_prime(std::string_view text, std::size_t i) {
    return i >= 2 && upper_char(text[i - 2]) == 'A' && upper_char(text[i - 1]) == 'F' &&
           (i < 3 || !is_name_char(text[i - 3]));
}

std::optional<long> size_comment(std::string_view comment) {
    const std::string_view word = "SIZE";
    std::size_t i = skip_blanks(comment, 1);
    if (comment.size() < i + word.size() || !same_name(comment.substr(i, word.size()), word)) return std::nullopt;
    i = skip_blanks(comment, i + word.size());
    const std::string_view digits = trimmed(comment.substr(i));
    long n = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (ec != std::errc() || end != digits.data() + digits.size() || digits.empty()) return std::nullopt;
    return n;
}

}  // namespace

std::string upper_text(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), upper_char);
    return out;
}

bool is_name(std::string_view text) {
    const char* const end = text.data() + text.size();
    return !text.empty() && name_end(text.data(), end) == end;
}

std::size_t string_end(std::string_view text, std::size_t open, std::vector<std::uint8_t>* bytes) {
    std::size_t i = open + 1;
    if (i < text.size() && text[i] == quote) {
        const std::size_t after = i + 1;
        if (item_ends_at(text, after)) return after;  // '' is the empty string
        if (text[after] != quote) {
            // ''fast': a string whose first character is a quote.
            if (bytes) bytes->push_back(quote);
            i = after;
        } else if (item_ends_at(text, after + 1)) {
            // ''': the string of one quote.
            if (bytes) bytes->push_back(quote);
            return after + 1;
        }
    }
    for (; i < text.size(); ++i) {
        if (text[i] != quote) {
            if (bytes) bytes->push_back(static_cast<std::uint8_t>(text[i]));
        } else if (i + 1 < text.size() && text[i + 1] == quote) {
            if (bytes) bytes->push_back(quote);
            ++i;
        } else {
            return i + 1;
        }
    }
    return std::string_view::npos;
}

std::size_t comment_start(std::string_view line, std::size_t from) {
    for (std::size_t i = from; i < line.size();) {
        if (line[i] == ';') return i;
        if (line[i] != quote || is_af_prime(line, i)) {
            ++i;
            continue;
        }
        i = string_end(line, i);
        if (i == std::string_view::npos) return i;
    }
    return std::string_view::npos;
}

// The label and the mnemonic are names, which hold no ';' and no quote: the
// comment is looked for only behind them, in one scan that also finds the
// commas of operands without a quote. The scans go from byte to byte up to
// the line's end and read each byte once, but for the blanks in front of a
// comma or the comment, looked at again from there.
SourceStatement parse_statement(std::string_view line) {
    SourceStatement s;
    const char* const begin = line.data();
    const char* const end = begin + line.size();
    const char* word = blanks_end(begin, end);
    std::uint64_t key = 0;  // of the mnemonic behind a label
    bool packed = false;
    const char* word_end = name_end(word, end);
    if (word_end != word && word_end != end && *word_end == ':') {
        s.label = view(word, word_end);
        word = blanks_end(word_end + 1, end);
        word_end = mnemonic_end(word, end, key);
        packed = true;
    } else if (word_end != word) {
        // NAME EQU VALUE, without a colon.
        const char* const next = blanks_end(word_end, end);
        const char* const next_end = name_end(next, end);
        if (next != word_end && same_name(view(next, next_end), "EQU")) {
            s.label = view(word, word_end);
            word = next;
            word_end = next_end;
        }
    }
    const char* const operands = blanks_end(word_end, end);
    const char* code_end = end;  // up to the comment
    bool commented = false;
    std::array<const char*, 3> commas{};
    std::size_t comma_count = 0;
    for (const char* p = operands; p != end; ++p) {
        if (!has_class(*p, operand_stop_class)) continue;
        if (*p == ',') {
            if (comma_count < commas.size()) commas[comma_count++] = p;
            continue;
        }
        const auto at = static_cast<std::size_t>(p - begin);
        const std::size_t comment = *p == ';' ? at : comment_start(line, at);
        if (*p == quote) comma_count = commas.size();  // not split here
        commented = comment != std::string_view::npos;
        if (commented) code_end = begin + comment;
        break;
    }
    if (word == code_end && s.label.empty() && commented) s.size_comment = size_comment(view(code_end, end));
    if (word != code_end && word_end == word) {
        s.error = "no mnemonic at '" + std::string(trimmed(view(word, code_end))) + "'";
        return s;
    }
    s.mnemonic = view(word, word_end);
    s.mnemonic_key = packed ? key : packed_name(s.mnemonic);
    const char* const operands_end = blanks_start(operands, code_end);
    s.operands = view(operands, operands_end);
    if (operands == operands_end) return s;
    if (operands == word_end) s.error = "no blank between " + upper_text(s.mnemonic) + " and its operands";
    if (comma_count == commas.size()) return s;
    const char* from = operands;
    for (std::size_t k = 0; k < comma_count; ++k) {
        s.items[k] = view(from, blanks_start(from, commas[k]));
        if (s.items[k].empty()) return s;
        from = blanks_end(commas[k] + 1, operands_end);
    }
    s.items[comma_count] = view(from, operands_end);
    if (from == operands_end) return s;
    s.item_count = comma_count + 1;
    s.split = true;
    return s;
}

}  // namespace murke
