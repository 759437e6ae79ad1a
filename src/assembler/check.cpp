// The first difference of each function, with the listing line it comes from.
#include "assembler/check.hpp"

#include <algorithm>

#include "crl/directory.hpp"
#include "crl/function_module.hpp"
#include "crl/record_source.hpp"

namespace murke {

namespace {

// Compares assembled functions with the modules of an original CRL file and describes the first
// difference of each pair. check_against reads the original's directory, then walks both lists by
// position, loading each original module into one reused FunctionModule. first_difference checks
// name, needed functions, code bytes, code length and relocations in that order and returns an
// empty string when they agree. An empty result is what marks a pair as the same, so every real
// difference must produce text.
std::string hex(unsigned value, int digits) {
    static constexpr char digit[] = "0123456789ABCDEF";
    std::string out;
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out += digit[value >> shift & 0xF];
    return out + "H";
}

std::string joined(const std::vector<std::string>& names) {
    if (names.empty()) return "none";
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

std::string load_failure(LoadError error) {
    switch (error) {
        case LoadError::seek_to_module:
        case LoadError::seek_to_code: return "its module lies outside the file";
        case LoadError::needed_name_too_long: return "a needed-function name is longer than 8 characters";
        case LoadError::needed_list_too_long: return "its needed-function list is too long";
        case LoadError::function_too_large: return "its code is too large for murke";
        case LoadError::too_many_labels: return "it has more than 2000 relocated words";
        case LoadError::file_cut_off: return "the file is cut off inside it";
    }
    return "it cannot be read";
}

// The first difference between `f` and the loaded module, or nothing.
std::string first_difference(const AssembledFunction& f, const FunctionModule& m, const std::string& original_name) {
    const std::string who = f.crl.name + ": ";
    // Differences at a code offset are reported at the listing line that produced that offset;
    // those that belong to no single offset use head, with the function's own line.
    const auto at = [&](std::uint32_t offset) {
        return f.file + ":" + std::to_string(line_of_offset(f, offset)) + ": " + who;
    };
    const std::string head = f.file + ":" + std::to_string(f.line) + ": " + who;
    if (f.crl.name != original_name) return head + "the original's name is " + original_name;
    if (f.crl.needed != m.externals) {
        return head + "needs " + joined(f.crl.needed) + "; the original needs " + joined(m.externals);
    }
    const std::vector<std::uint8_t> code = whole_code(f.crl);
    // Only the length both have is compared here, so a differing byte is reported ahead of a
    // difference in length.
    for (std::size_t i = 0; i < std::min<std::size_t>(code.size(), m.code_length); ++i) {
        if (code[i] != code_byte(m, i)) {
            return at(static_cast<std::uint32_t>(i)) + "code byte " + hex(static_cast<unsigned>(i), 4) + " is " +
                   hex(code[i], 2) + ", the original's is " + hex(code_byte(m, i), 2);
        }
    }
    if (code.size() != m.code_length) {
        return head + "the code is " + std::to_string(code.size()) + " bytes, the original's " +
               std::to_string(m.code_length);
    }
    std::vector<std::uint16_t> ours = f.crl.relocations;
    // Only the first relocation_count entries belong to this module.
    std::vector<std::uint16_t> theirs(m.relocations.begin(), m.relocations.begin() + m.relocation_count);
    std::sort(ours.begin(), ours.end());
    std::sort(theirs.begin(), theirs.end());
    // In sorted lists the smaller value at the first mismatch is missing from the other list. With
    // ours 3, 7 and theirs 3, 5, 7 the mismatch is 7 against 5, so 0005H is reported as relocated
    // only in the original.
    const auto [mine, original] = std::mismatch(ours.begin(), ours.end(), theirs.begin(), theirs.end());
    if (mine != ours.end() && (original == theirs.end() || *mine < *original)) {
        return at(*mine) + "the word at " + hex(*mine, 4) + " is relocated, not in the original";
    }
    if (original != theirs.end()) {
        return at(*original) + "the word at " + hex(*original, 4) + " is relocated in the original, not here";
    }
    return {};
}

}  // namespace

CheckReport check_against(std::span<const AssembledFunction> functions, std::span<const std::uint8_t> original) {
    CheckReport report;
    std::vector<DirectoryEntry> entries;
    // The min keeps first() within a file shorter than the directory area. On failure all_same
    // keeps its default of false.
    if (!parse_directory(original.first(std::min(original.size(), directory_area_size)), entries)) {
        report.lines.push_back("the original's directory is damaged");
        return report;
    }
    report.all_same = true;
    FunctionModule module;
    ByteRecords source(original);
    // Pairing is by position, not by name: A, C against A, B, C gives A the same, C with the
    // original's name B, and then C in the original only.
    for (std::size_t i = 0; i < std::max(functions.size(), entries.size()); ++i) {
        std::string line;
        bool same = false;
        if (i >= entries.size()) {
            const AssembledFunction& f = functions[i];
            line = f.file + ":" + std::to_string(f.line) + ": " + f.crl.name + ": not in the original";
        } else if (i >= functions.size()) {
            line = entries[i].name + ": in the original only";
        } else if (const auto error = load_module(source, entries[i].module_offset, module)) {
            line = functions[i].crl.name + ": the original's module cannot be read: " + load_failure(*error);
        } else {
            const std::string difference = first_difference(functions[i], module, entries[i].name);
            same = difference.empty();
            line = same ? functions[i].crl.name + ": same" : difference;
        }
        // same stays false for an extra function on either side and for an unreadable module, so
        // each of these clears all_same.
        report.all_same = report.all_same && same;
        report.lines.push_back(line);
    }
    return report;
}

}  // namespace murke
