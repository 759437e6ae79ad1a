/*
 * Checks a listing by assembling it again and comparing the result with the function's code behind
 * its jump table. split_listing cuts the text into functions, and round_trip takes one of them
 * through translate, assemble and compare. If the listing fails as it stands, the same path runs
 * again with a fixed set of rewrites, and those that were needed are reported as exceptions.
 * Markers placed between the source lines carry positions from the assembler back to the listing,
 * so that a failure can quote the line concerned. The steps share work files with fixed names in
 * one directory, so two round trips must not use the same directory at once.
 */
#include "proof/reassembly.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "proof/external_tool.hpp"
#include "support/run_helpers.hpp"
#include "support/temp_dir.hpp"

namespace murke::test {

namespace {

// The largest value, so it fails any test against a line count, and line_text needs no special
// case for it.
constexpr std::size_t no_line = static_cast<std::size_t>(-1);

bool starts_with(const std::string& s, std::string_view prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

bool is_identifier_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

bool all_digits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "Znnnn", a label of the listing.
bool is_label(std::string_view word) { return word.size() == 5 && word[0] == 'Z' && all_digits(word.substr(1)); }

// A label definition "Znnnn:" at the start of the line.
std::optional<std::string> defined_label(const std::string& line) {
    // The length is tested first because line[5] is read next.
    if (line.size() >= 6 && line[5] == ':' && is_label(std::string_view(line).substr(0, 5))) return line.substr(0, 5);
    return std::nullopt;
}

// The length of the label definition at the start of the line, or 0.
std::size_t definition_length(const std::string& line) { return defined_label(line) ? 6 : 0; }

bool is_comment_line(const std::string& line) { return starts_with(line, "\t;"); }

// Calls `on_word` for each identifier of the line outside quotes and
// comments, with the text the line keeps in its place; the rest is copied.
template <typename OnWord>
std::string map_words(const std::string& line, OnWord on_word) {
    std::string out;
    bool quoted = false;
    for (std::size_t i = 0; i < line.size();) {
        const char c = line[i];
        // A doubled quote switches the state twice and so changes nothing for the text behind it.
        if (c == '\'') quoted = !quoted;
        // The comment is copied unread, so a label or a reserved name inside it is neither
        // collected nor renamed.
        if (!quoted && c == ';') return out + line.substr(i);
        if (quoted || !is_identifier_char(c) || (i > 0 && is_identifier_char(line[i - 1]))) {
            out += c;
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < line.size() && is_identifier_char(line[end])) ++end;
        out += on_word(line.substr(i, end - i), i);
        i = end;
    }
    return out;
}

std::set<std::string> label_references(const std::string& line) {
    std::set<std::string> found;
    (void)map_words(line.substr(definition_length(line)), [&](const std::string& word, std::size_t) {
        if (is_label(word)) found.insert(word);
        return word;
    });
    return found;
}

// The mask lets a negative distance be passed as unsigned: -16 gives "0F0H". The leading 0 keeps
// the assembler from reading F0H as a name.
std::string hex_byte(unsigned b) {
    char text[8];
    std::snprintf(text, sizeof text, "0%02XH", b & 0xFF);
    return text;
}

std::string byte_list(const Bytes& bytes, std::size_t from, std::size_t to) {
    std::string out;
    // `to` may lie behind the end of the bytes; the range is cut there, and an empty one is shown
    // as "nothing".
    for (std::size_t i = from; i < to && i < bytes.size(); ++i) {
        char text[4];
        std::snprintf(text, sizeof text, "%02X", bytes[i]);
        if (!out.empty()) out += ' ';
        out += text;
    }
    return out.empty() ? "nothing" : out;
}

// --- The listed exceptions' rewrites -------------------------------------

std::string rename_reserved(const std::string& line, const std::set<std::string>& reserved) {
    // The first word of an instruction line is its mnemonic and stays.
    const std::size_t operands = line.find('\t', line.find('\t') + 1);
    return map_words(line, [&](const std::string& word, std::size_t at) {
        return operands != std::string::npos && at > operands && reserved.count(word) ? word + "_R" : word;
    });
}

// "\tDB\t''abc'" becomes "\tDB\t027H,'abc'", and "\tDB\t''',0DH" becomes "\tDB\t027H,0DH". Any
// other line gives nullopt, which round_trip also uses to find out whether this rewrite applies.
std::optional<std::string> without_leading_quote(const std::string& line) {
    const std::size_t start = definition_length(line) + 4;  // behind the tab, DB and the tab
    if (line.compare(start - 4, 6, "\tDB\t''") != 0) return std::nullopt;
    // A quote and a comma: the quote stood alone before a hexadecimal item;
    // otherwise it opened the text.
    if (line.compare(start + 2, 2, "',") == 0) return line.substr(0, start) + "027H," + line.substr(start + 4);
    return line.substr(0, start) + "027H,'" + line.substr(start + 2);
}

// The opcode of a relative jump by the text in front of its distance.
std::optional<unsigned> relative_opcode(std::string_view mnemonic) {
    // The keys include the tab and, for conditional jumps, the comma, because the caller passes
    // the text exactly up to the '$'.
    static const std::map<std::string_view, unsigned> opcodes = {
        {"DJNZ\t", 0x10}, {"JR\t", 0x18}, {"JR\tNZ,", 0x20}, {"JR\tZ,", 0x28}, {"JR\tNC,", 0x30}, {"JR\tC,", 0x38}};
    const auto found = opcodes.find(mnemonic);
    if (found == opcodes.end()) return std::nullopt;
    return found->second;
}

// "DJNZ\t$-14D" and the like as the DB line of their two bytes.
std::optional<std::string> relative_as_bytes(const std::string& line) {
    const std::size_t start = definition_length(line) + 1;  // behind the tab
    const std::size_t dollar = line.find('$', start);
    // The tab is tested first: an empty line fails there, before line.back() would be called on
    // it.
    if (line.compare(start - 1, 1, "\t") != 0 || dollar == std::string::npos || line.back() != 'D') return std::nullopt;
    const auto opcode = relative_opcode(std::string_view(line).substr(start, dollar - start));
    const std::string number = line.substr(dollar + 1, line.size() - dollar - 2);
    if (!opcode || number.size() < 2 || (number[0] != '+' && number[0] != '-') || !all_digits(number.substr(1))) {
        return std::nullopt;
    }
    const int distance = std::stoi(number);
    // Only distances the listing gives in this form; others are faults.
    if (distance < -126 || distance > 127) return std::nullopt;
    // The listing counts from the jump's first byte, the opcode's operand from the next
    // instruction, hence the 2: "DJNZ\t$-14D" gives -16 and so "DB\t010H,0F0H".
    return line.substr(0, start) + "DB\t" + hex_byte(*opcode) + "," + hex_byte(static_cast<unsigned>(distance - 2));
}

// --- Source, assembly, comparison -----------------------------------------

// "M_nnnnn:", the marker of listing line n.
std::string marker_line(std::size_t n) {
    // Numbers of more than five digits are written in full, so markers stay distinct. The M_ keeps
    // them apart from the listing's Z labels.
    const std::string digits = std::to_string(n);
    return "M_" + std::string(digits.size() < 5 ? 5 - digits.size() : 0, '0') + digits + ":";
}

struct Source {
    std::string text;
    std::vector<std::size_t> body_line;  // per source line (from 1): the listing line, or no_line
};

// The default value asks for no rewriting, which is what the first attempt in round_trip uses.
struct Rewrites {
    std::set<std::string> reserved_names;
    bool leading_quote = false;
    std::set<std::size_t> relative_lines;  // listing lines written as bytes
};

// Source layout: the function's name, EQU lines for needed functions and for labels outside the
// body, ORG, then the listing with its markers. The rewrites replace lines one for one, so an
// index in `lines` is still the index in the listing.
Source translate(const CrlFunction& f, const FunctionListing& listing, const Rewrites& rewrites) {
    const auto name_of = [&](const std::string& name) {
        return rewrites.reserved_names.count(name) ? name + "_R" : name;
    };
    std::vector<std::string> lines = listing.lines;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!rewrites.reserved_names.empty()) lines[i] = rename_reserved(lines[i], rewrites.reserved_names);
        if (rewrites.leading_quote) {
            if (const auto rewritten = without_leading_quote(lines[i])) lines[i] = *rewritten;
        }
        if (rewrites.relative_lines.count(i)) lines[i] = relative_as_bytes(lines[i]).value_or(lines[i]);
    }

    Source s;
    const auto add = [&](const std::string& line, std::size_t body) {
        s.text += line + "\n";
        // One entry for each line of text. A string holding a line break would shift all later
        // entries against the assembler's line numbers.
        s.body_line.push_back(body);
    };
    s.body_line.push_back(no_line);  // source lines count from 1
    add("; " + listing.name, no_line);
    for (std::size_t k = 0; k < f.needed.size(); ++k) {
        // The entries are three bytes each, and the first function's is at 3, behind the one at 0;
        // the second is at 6.
        add(name_of(f.needed[k]) + "\tEQU\t" + std::to_string(3 * (k + 1)), no_line);
    }
    std::set<std::string> defined;
    std::set<std::string> referenced;
    for (const std::string& line : listing.lines) {
        // Definitions and references are collected over the whole listing before any EQU is
        // written, since a label may be used ahead of its line.
        if (const auto label = defined_label(line)) defined.insert(*label);
        if (!is_comment_line(line)) {
            const auto refs = label_references(line);
            referenced.insert(refs.begin(), refs.end());
        }
    }
    const std::vector<std::uint16_t> targets = label_targets(f);
    for (const std::string& label : referenced) {
        if (defined.count(label)) continue;
        // The digits of a label are its index in label_targets: Z0012 stands for targets[12].
        const std::size_t number = std::stoul(label.substr(1));
        if (number >= targets.size()) continue;  // left undefined: the assembler reports it
        const std::uint16_t target = targets[number];
        // A target in the jump table or at or behind the end of the code has no listing line to
        // carry its label, so it gets an EQU. One inside the body should have its line, so it
        // stays undefined and the assembler refuses it.
        if (target < f.jump_table_end || target >= f.code.size()) {
            add(label + "\tEQU\t" + std::to_string(target), no_line);
        }
    }
    // Makes addresses equal to offsets in the function's code, so labels and the EQU values above
    // use the same count.
    add("\tORG\t" + std::to_string(f.jump_table_end), no_line);
    // A marker in front of every line gives its address in the symbol file.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The marker is entered under the same listing line as the text behind it, so an error on
        // either leads to that line.
        if (!is_comment_line(lines[i])) add(marker_line(i), i);
        add(lines[i], i);
    }
    // Its address is the end of the last line, which compare needs to know how far that line
    // reaches.
    add(marker_line(lines.size()), no_line);
    return s;
}

struct Assembly {
    bool assembled = false;
    std::size_t error_line = 0;  // source line of the first error
    std::string error;           // the assembler's message
    Bytes bytes;
    std::map<std::size_t, std::uint32_t> line_address;  // listing line -> address
};

Assembly assemble(const Source& source, const std::string& pasmo, const std::string& directory) {
    write_file(directory + "/f.asm", source.text);
    // A binary left by an earlier attempt must not be taken for the result of this one.
    std::remove((directory + "/f.bin").c_str());
    const ProcessResult r = run_program({pasmo, "--bin", "f.asm", "f.bin", "f.sym"}, directory);
    Assembly a;
    if (r.status != 0) {
        const std::string where = "ERROR on line ";
        a.error = r.out + r.err;
        const std::size_t at = a.error.find(where);
        // If the message names no line, error_line stays 0, and entry 0 of body_line is no_line.
        if (at != std::string::npos) a.error_line = std::stoul(a.error.substr(at + where.size()));
        return a;
    }
    a.assembled = true;
    const std::string bin = read_file(directory + "/f.bin");
    a.bytes.assign(bin.begin(), bin.end());
    std::istringstream symbols(read_file(directory + "/f.sym"));
    // Lines such as "M_00012\t\tEQU 0000AH".
    for (std::string line; std::getline(symbols, line);) {
        const std::size_t equ = line.find("EQU ");
        if (!starts_with(line, "M_") || equ == std::string::npos) continue;
        a.line_address[std::stoul(line.substr(2))] =
            static_cast<std::uint32_t>(std::stoul(line.substr(equ + 4), nullptr, 16));
    }
    return a;
}

std::string line_text(const FunctionListing& listing, std::size_t i) {
    return i < listing.lines.size() ? "\"" + listing.lines[i] + "\"" : "(behind the last line)";
}

// The first difference between the assembled bytes and the code, or empty.
std::string compare(const CrlFunction& f, const FunctionListing& listing, const Assembly& a) {
    // The limit covers code that ends before its jump table does; nothing is then expected, and
    // the iterator stays within the code.
    const Bytes expected(f.code.begin() + std::min<std::size_t>(f.jump_table_end, f.code.size()), f.code.end());
    if (a.bytes == expected) return {};
    // If one side is the beginning of the other, this ends at the shorter length, so missing or
    // extra bytes also count as a difference.
    std::size_t i = 0;
    while (i < a.bytes.size() && i < expected.size() && a.bytes[i] == expected[i]) ++i;
    const std::uint32_t offset = f.jump_table_end + static_cast<std::uint32_t>(i);
    // The listing line that covers the offset: the last one starting at or before it.
    std::size_t line = no_line;
    std::uint32_t start = f.jump_table_end;
    std::uint32_t end = static_cast<std::uint32_t>(f.jump_table_end + a.bytes.size());
    for (const auto& [n, address] : a.line_address) {
        // With table end 9, lines at 9, 12 and 15 and a difference at index 4, the offset is 13:
        // the line at 12 is chosen and bytes 3 to 5 are shown. Of several lines at one address the
        // last wins, so a line without bytes is not blamed.
        if (address <= offset) {
            line = n;
            start = address;
        } else {
            end = address;
            break;
        }
    }
    const std::size_t from = start - f.jump_table_end;
    // When the assembled bytes are too few, the final marker is chosen and the range would be
    // empty; i + 1 makes it include the first missing byte.
    const std::size_t to = std::max<std::size_t>(end - f.jump_table_end, i + 1);
    char at[8];
    std::snprintf(at, sizeof at, "%04XH", offset);
    return listing.name + ": offset " + at + ", line " + line_text(listing, line) + ": the listing assembles to " +
           byte_list(a.bytes, from, to) + ", the code holds " + byte_list(expected, from, to);
}

// Asks the assembler itself instead of keeping a list of words: the name is used as a symbol in a
// one-line source, and any refusal counts as reserved. Each call starts a process.
bool reserved_word(const std::string& name, const std::string& pasmo, const std::string& directory) {
    write_file(directory + "/probe.asm", name + "\tEQU\t3\n");
    return run_program({pasmo, "--bin", "probe.asm", "probe.bin"}, directory).status != 0;
}

struct Attempt {
    Assembly assembly;
    std::string failure;  // empty when the bytes match
};

// One full pass: translate, assemble, compare. The assembly is kept beside the failure text
// because round_trip needs its error line to choose the next rewrite.
Attempt attempt(const CrlFunction& f, const FunctionListing& listing, const Rewrites& rewrites,
                const std::string& pasmo, const std::string& directory) {
    const Source source = translate(f, listing, rewrites);
    Attempt t{assemble(source, pasmo, directory), {}};
    if (!t.assembly.assembled) {
        // Leads from the assembler's line number to the listing line. A number outside the source
        // gives no_line. The message then quotes the listing as given, not its rewritten form.
        const std::size_t line = t.assembly.error_line < source.body_line.size()
                                     ? source.body_line[t.assembly.error_line]
                                     : no_line;
        t.failure = listing.name + ": the assembler refuses line " + line_text(listing, line) + ": " + t.assembly.error;
        return t;
    }
    t.failure = compare(f, listing, t.assembly);
    return t;
}

}  // namespace

std::vector<FunctionListing> split_listing(const std::string& text) {
    std::vector<FunctionListing> functions;
    std::istringstream in(text);
    FunctionListing* current = nullptr;
    for (std::string line; std::getline(in, line);) {
        if (starts_with(line, "\tFUNCTION\t")) {
            // The 10 is the length of "\tFUNCTION\t"; the rest of the line is the name.
            functions.push_back({line.substr(10), {}});
            // push_back may move the elements, so the pointer is taken anew after each one.
            current = &functions.back();
        } else if (starts_with(line, "\tENDFUNC")) {
            // Lines between two functions are dropped until the next FUNCTION line, as are those
            // before the first.
            current = nullptr;
        } else if (current && !starts_with(line, "\t;size ") && !starts_with(line, "\tEXTERNAL\t")) {
            current->lines.push_back(line);
        }
    }
    return functions;
}

// An exception is reported only if the unchanged listing fails and the rewritten one passes. If
// both fail, the result carries the failure of the last rewritten attempt.
RoundTrip round_trip(const CrlFunction& f, const FunctionListing& listing, const std::string& pasmo,
                     const std::string& directory) {
    Attempt plain = attempt(f, listing, {}, pasmo, directory);
    if (plain.failure.empty()) return {true, {}, {}};

    // The listing as it stands fails: apply the listed rewrites that fit.
    Rewrites rewrites;
    // The needed names are probed only after a failure, so a listing that passes costs a single
    // run of the assembler.
    for (const std::string& name : f.needed) {
        if (reserved_word(name, pasmo, directory)) rewrites.reserved_names.insert(name);
    }
    rewrites.leading_quote = std::any_of(listing.lines.begin(), listing.lines.end(),
                                         [](const std::string& l) { return without_leading_quote(l).has_value(); });
    Attempt rewritten = attempt(f, listing, rewrites, pasmo, directory);
    // Relative jumps below address 0 show only in the assembler's refusal, one at a time.
    for (std::size_t tries = 0; !rewritten.assembly.assembled && tries < listing.lines.size(); ++tries) {
        // Built from the same rewrites as the failed attempt, so its line table fits the error
        // line. It must come before a new line is added to them.
        const Source source = translate(f, listing, rewrites);
        const std::size_t line = rewritten.assembly.error_line < source.body_line.size()
                                     ? source.body_line[rewritten.assembly.error_line]
                                     : no_line;
        // Goes on only if the refusal is about a relative jump that can be written as bytes and
        // has not been already. The same line refused twice would change nothing in another pass.
        if (line == no_line || rewritten.assembly.error.find("Relative jump out of range") == std::string::npos ||
            !relative_as_bytes(listing.lines[line]) || rewrites.relative_lines.count(line)) {
            break;
        }
        // Each pass adds one listing line to the set, so the loop ends after as many passes as the
        // listing has lines at the latest.
        rewrites.relative_lines.insert(line);
        rewritten = attempt(f, listing, rewrites, pasmo, directory);
    }
    if (!rewritten.failure.empty()) return {false, {}, rewritten.failure};

    RoundTrip r{true, {}, {}};
    if (!rewrites.reserved_names.empty()) r.exceptions.push_back(Exception::reserved_name);
    if (!rewrites.relative_lines.empty()) r.exceptions.push_back(Exception::target_below_zero);
    if (rewrites.leading_quote) r.exceptions.push_back(Exception::leading_quote);
    return r;
}

}  // namespace murke::test
