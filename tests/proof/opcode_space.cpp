/*
 * Produces Z80 instruction cases and decodes each one twice, through the project's own listing and
 * through objdump. Each decoder has its own notation, so murke_text and objdump_text rewrite the
 * two results into one spelling that can be compared as strings. The listing is made case by case,
 * while objdump runs once over a file with the cases at fixed addresses, and its output lines are
 * matched to cases by address. Results are returned in the order of the cases.
 */
#include "proof/opcode_space.hpp"

#include <cctype>
#include <cstdio>
#include <sstream>

#include "proof/external_tool.hpp"
#include "support/run_helpers.hpp"
#include "support/temp_dir.hpp"

namespace murke::test {

namespace {

// As a displacement FEH is -2, as a relative distance it leads back to the jump itself, and both
// bytes together are the word 12FEH.
const Bytes operands = {0xFE, 0x12};

OpcodeCase make_case(const Bytes& lead, std::uint8_t last, const Bytes& tail) {
    // `bytes` starts as a copy of the lead; the varying byte and the tail are then added to it.
    OpcodeCase c{lead, last, lead};
    c.bytes.push_back(last);
    c.bytes.insert(c.bytes.end(), tail.begin(), tail.end());
    return c;
}

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string trimmed(const std::string& s) {
    const std::size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

std::string hex_text(unsigned long value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%lx", value);
    return text;
}

bool is_word_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

bool all_of_set(std::string_view s, std::string_view set) {
    // Empty text does not count as a match, so callers may pass the result to std::stoul, which
    // throws when it finds no digits.
    return !s.empty() && s.find_first_not_of(set) == std::string_view::npos;
}

// Rewrites every word (a run of letters, digits and _) through `replace`,
// which also sees the character in front of the word.
template <typename Replace>
std::string rewrite_words(const std::string& text, Replace replace) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        if (!is_word_char(text[i])) {
            out += text[i++];
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && is_word_char(text[end])) ++end;
        // The callback gets the whole run, so a number with a suffix, such as 0feh, arrives in one
        // piece. At the start of the text the character in front is '\0'.
        out += replace(text.substr(i, end - i), i > 0 ? text[i - 1] : '\0');
        i = end;
    }
    return out;
}

// Lower case, "mnemonic operands" with one blank, no blanks in the operands.
std::string common_shape(const std::string& instruction) {
    // Trimming comes first, or the leading tab of a listing line would be taken for the gap behind
    // the mnemonic.
    const std::string t = lower(trimmed(instruction));
    const std::size_t gap = t.find_first_of(" \t");
    if (gap == std::string::npos) return t;
    std::string operands_text;
    for (const char c : t.substr(gap)) {
        if (c != ' ' && c != '\t') operands_text += c;
    }
    return t.substr(0, gap) + " " + operands_text;
}

// MURKE-x numbers: hexadecimal with H (0%XH, the lower-case "0%2xH" of a
// comment, the fixed RST operands) and decimal displacements and distances
// with D behind their sign.
std::string murke_text(const std::string& instruction) {
    // "LD\t(IX-2D),0FEH" becomes "ld (ix-2),0xfe". A hexadecimal number must start with a digit,
    // which keeps register names such as ixh out. A decimal one must follow a sign.
    return rewrite_words(common_shape(instruction), [](const std::string& word, char before) {
        const std::string_view digits = std::string_view(word).substr(0, word.size() - 1);
        if (word.size() > 1 && std::isdigit(static_cast<unsigned char>(word[0])) && word.back() == 'h' &&
            all_of_set(digits, "0123456789abcdef")) {
            return hex_text(std::stoul(std::string(digits), nullptr, 16));
        }
        if ((before == '+' || before == '-') && word.size() > 1 && word.back() == 'd' && all_of_set(digits, "0123456789")) {
            return std::string(digits);
        }
        return word;
    });
}

// The bytes of a "DB" line of 0%XH items.
Bytes db_bytes(const std::string& line) {
    Bytes out;
    // std::stoul stops at the H, so "0FEH" gives FEH. An item in quotes would make it throw, so
    // only numeric DB lines may be passed.
    std::istringstream items(line.substr(line.find('\t') + 1));
    for (std::string item; std::getline(items, item, ',');) {
        out.push_back(static_cast<std::uint8_t>(std::stoul(trimmed(item), nullptr, 16)));
    }
    return out;
}

bool starts_with(const std::string& s, std::string_view prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

// objdump: 0x.. numbers in the common form; jump targets of JR and DJNZ as
// distances from `start`; the name SLI as SLL.
std::string objdump_text(const std::string& instruction, std::uint32_t start) {
    std::string t = common_shape(instruction);
    // The names are changed before the test for relative jumps and before the numbers are
    // rewritten.
    if (starts_with(t, "defb ")) t = "db " + t.substr(5);
    if (starts_with(t, "sli ")) t = "sll " + t.substr(4);
    const bool relative = starts_with(t, "jr ") || starts_with(t, "djnz ");
    return rewrite_words(t, [&](const std::string& word, char) {
        if (!starts_with(word, "0x") || !all_of_set(std::string_view(word).substr(2), "0123456789abcdef")) return word;
        const unsigned long value = std::stoul(word.substr(2), nullptr, 16);
        if (!relative) return hex_text(value);
        // Cutting the difference to 16 bits and reading it as signed gives the same distance when
        // the target wraps around 64K. For JR with 80H at 800H the target is 782H, and the result
        // is "$-126".
        const auto distance = static_cast<std::int16_t>(static_cast<std::uint16_t>(value - start));
        return std::string(distance < 0 ? "$-" : "$+") + std::to_string(distance < 0 ? -distance : distance);
    });
}

}  // namespace

std::vector<OpcodeCase> opcode_space() {
    std::vector<OpcodeCase> cases;
    for (const Bytes& lead : std::vector<Bytes>{{}, {0xCB}, {0xED}, {0xDD}, {0xFD}, {0xDD, 0xCB, 0xFE}, {0xFD, 0xCB, 0xFE}}) {
        // Case numbers follow from the order: position of the lead times 256, plus the byte. ED
        // 43H is case 2 * 256 + 67 = 579.
        for (unsigned b = 0; b < 256; ++b) cases.push_back(make_case(lead, static_cast<std::uint8_t>(b), operands));
    }
    return cases;
}

std::vector<OpcodeCase> relative_distances() {
    std::vector<OpcodeCase> cases;
    for (unsigned d = 0; d < 256; ++d) cases.push_back(make_case({0x18}, static_cast<std::uint8_t>(d), {}));
    for (const std::uint8_t op : Bytes{0x10, 0x20, 0x28, 0x30, 0x38}) {
        // Counted from the first byte of the jump, these are $+127, $+128, $+129 and $-126, the
        // two ends of the range.
        for (const std::uint8_t d : Bytes{0x7D, 0x7E, 0x7F, 0x80}) cases.push_back(make_case({op}, d, {}));
    }
    return cases;
}

Decoded murke_decoding(const OpcodeCase& c, const std::vector<std::string>& options) {
    std::istringstream listing(listing_of(c.bytes, options));
    std::vector<std::string> lines;
    for (std::string line; std::getline(listing, line);) lines.push_back(line);
    Decoded d;
    if (lines.empty()) return d;
    const std::string first = trimmed(lines[0]);
    // Index of the first line not yet used, so the check for a comment line below works for one
    // raw line as well as for several.
    std::size_t next = 1;
    if (starts_with(first, "DB\t")) {
        d.raw = db_bytes(first);
        // The second raw line of a prefixed CB form starts in the first column.
        for (; next < lines.size() && starts_with(lines[next], "DB\t"); ++next) {
            const Bytes more = db_bytes(lines[next]);
            d.raw.insert(d.raw.end(), more.begin(), more.end());
        }
        d.text = "db";
        // Built from the parsed bytes, not from the line, so that a form spread over several DB
        // lines gives one text, such as "db 0xdd,0xcb".
        for (std::size_t i = 0; i < d.raw.size(); ++i) d.text += (i ? "," : " ") + hex_text(d.raw[i]);
    } else {
        d.text = murke_text(first);
    }
    // Only the line directly behind the instruction counts. The three characters cut off are the
    // tab and ";*".
    if (next < lines.size() && starts_with(lines[next], "\t;*")) d.comment = murke_text(lines[next].substr(3));
    return d;
}

std::vector<Decoded> objdump_decodings(const std::vector<OpcodeCase>& cases, const std::string& objdump,
                                       const std::string& directory) {
    // The zeros are the NOPs between the cases. A case has at most six bytes (three of lead, the
    // varying byte, two operands), so ten or more NOPs follow it in its 16 bytes.
    Bytes file(case_address(cases.size()), 0x00);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        std::copy(cases[i].bytes.begin(), cases[i].bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(case_address(i)));
    }
    write_file(directory + "/cases.bin", file);
    const ProcessResult r = run_program({objdump, "-D", "-b", "binary", "-m", "z80", "cases.bin"}, directory);
    std::vector<Decoded> decoded(cases.size());
    // An empty result, not a list of empty entries, tells the caller that objdump failed.
    if (r.status != 0) return {};
    // Lines such as "  27:\tdd 26 0a    \tld ixh,0x0a".
    std::istringstream out(r.out);
    for (std::string text; std::getline(out, text);) {
        const std::size_t colon = text.find(":\t");
        // Address, bytes and instruction are separated by ":\t" and the next tab. Headings and
        // "..." lines lack these parts and are skipped.
        const std::size_t text_tab = colon == std::string::npos ? colon : text.find('\t', colon + 2);
        if (text_tab == std::string::npos || !all_of_set(trimmed(text.substr(0, colon)), "0123456789abcdef")) continue;
        const auto address = static_cast<std::uint32_t>(std::stoul(trimmed(text.substr(0, colon)), nullptr, 16));
        const std::size_t i = address / case_address(1);
        // Drops the NOPs between cases: address 27H gives case 2, but that case starts at 20H. A
        // case that got no line keeps its empty entry.
        if (address != case_address(i) || i >= cases.size()) continue;
        Decoded& d = decoded[i];
        d.text = objdump_text(text.substr(text_tab + 1), address);
        std::istringstream hex_bytes(text.substr(colon + 2, text_tab - colon - 2));
        for (std::string b; hex_bytes >> b;) d.bytes.push_back(static_cast<std::uint8_t>(std::stoul(b, nullptr, 16)));
        // Must run after the text is converted, because defb has become db by then.
        if (starts_with(d.text, "db ")) d.raw = d.bytes;
    }
    return decoded;
}

std::string spaced_hex(const Bytes& bytes) {
    std::string out;
    for (const std::uint8_t b : bytes) {
        char text[4];
        std::snprintf(text, sizeof text, "%02X", b);
        if (!out.empty()) out += ' ';
        out += text;
    }
    return out;
}

}  // namespace murke::test
