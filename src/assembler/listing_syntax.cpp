// Splitting listing lines. A line is [LABEL:] [MNEMONIC [OPERANDS]] [;COMMENT],
// or NAME EQU VALUE; mnemonics and names are taken in either case.
#include "assembler/listing_syntax.hpp"

#include <algorithm>
#include <charconv>

namespace murke {

namespace {

constexpr char quote = '\'';

std::size_t name_end(std::string_view text, std::size_t i) {
    if (i >= text.size() || !is_name_start(text[i])) return i;
    while (i < text.size() && is_name_char(text[i])) ++i;
    return i;
}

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

bool is_name(std::string_view text) { return !text.empty() && name_end(text, 0) == text.size(); }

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
// commas of operands without a quote. Every position is checked against the
// line's size before it is read.
SourceStatement parse_statement(std::string_view line) {
    SourceStatement s;
    const char* const text = line.data();
    const std::size_t size = line.size();
    const auto view = [&](std::size_t from, std::size_t to) { return std::string_view(text + from, to - from); };
    std::size_t i = skip_blanks(line, 0);
    std::size_t end = name_end(line, i);
    if (end > i && end < size && text[end] == ':') {
        s.label = view(i, end);
        i = skip_blanks(line, end + 1);
        end = name_end(line, i);
    } else if (end > i) {
        // NAME EQU VALUE, without a colon.
        const std::size_t next = skip_blanks(line, end);
        const std::size_t next_end = name_end(line, next);
        if (next > end && same_name(view(next, next_end), "EQU")) {
            s.label = view(i, end);
            i = next;
            end = next_end;
        }
    }
    std::size_t code_size = size;  // up to the comment
    bool commented = false;
    std::array<std::size_t, 3> commas{};
    std::size_t comma_count = 0;
    for (std::size_t k = end; k < size; ++k) {
        if (!has_class(text[k], operand_stop_class)) continue;
        if (text[k] == ',') {
            if (comma_count < commas.size()) commas[comma_count++] = k;
            continue;
        }
        const std::size_t comment = text[k] == ';' ? k : comment_start(line, k);
        if (text[k] == quote) comma_count = commas.size();  // not split here
        commented = comment != std::string_view::npos;
        if (commented) code_size = comment;
        break;
    }
    const std::string_view code = view(0, code_size);
    if (i == code_size && s.label.empty() && commented) s.size_comment = size_comment(line.substr(code_size));
    if (i < code_size && end == i) {
        s.error = "no mnemonic at '" + std::string(trimmed(view(i, code_size))) + "'";
        return s;
    }
    s.mnemonic = view(i, end);
    s.operands = trimmed(view(end, code_size));
    if (!s.operands.empty() && end < code_size && !is_blank(code[end])) {
        s.error = "no blank between " + upper_text(s.mnemonic) + " and its operands";
    }
    if (s.operands.empty() || comma_count == commas.size()) return s;
    std::size_t from = static_cast<std::size_t>(s.operands.data() - text);
    const std::size_t to = from + s.operands.size();
    for (std::size_t k = 0; k <= comma_count; ++k) {
        const std::size_t item_end = k < comma_count ? commas[k] : to;
        s.items[k] = trimmed(view(from, item_end));
        if (s.items[k].empty()) return s;
        from = item_end + 1;
    }
    s.item_count = comma_count + 1;
    s.split = true;
    return s;
}

}  // namespace murke
