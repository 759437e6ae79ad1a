// The CRL file as the compiler's tools wrote it: the directory in the first
// 512 bytes, the modules back to back from 0205H, 1AH up to a whole record.
#include "crl/crl_writer.hpp"

#include <algorithm>
#include <span>

#include "crl/function_module.hpp"
#include "crl/stored_names.hpp"

namespace murke {

namespace {

constexpr std::uint8_t jp_opcode = 0xC3;
constexpr std::uint8_t directory_end = 0x80;
constexpr std::uint8_t padding = 0x1A;
constexpr std::size_t largest_file_offset = 0xFFFF;
// The loader reads the needed-function list, its zero and the code length
// into the code buffer in whole records.
constexpr std::size_t largest_needed_list = first_code_buffer_size / record_size * record_size - 3;
constexpr std::size_t largest_code = largest_code_length(first_code_buffer_size);

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string upper_name(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(), upper);
    return name;
}

// Any 7-bit character but 00, which would end the needed-function list or
// cut the name short when it is read back (a real file names one function 1DH).
bool valid_name(const std::string& name) {
    return !name.empty() && name.size() <= function_name_limit &&
           std::all_of(name.begin(), name.end(), [](char c) { return c != 0 && static_cast<unsigned char>(c) < 0x80; });
}

void put_word(std::vector<std::uint8_t>& out, std::size_t word) {
    out.push_back(static_cast<std::uint8_t>(word & 0xFF));
    out.push_back(static_cast<std::uint8_t>(word >> 8 & 0xFF));
}

void put_name(std::vector<std::uint8_t>& out, const std::string& name) {
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<std::uint8_t>(name[i]);
        out.push_back(i + 1 == name.size() ? static_cast<std::uint8_t>(c | 0x80) : c);
    }
}

// The jump table and the code behind it.
void put_code(std::vector<std::uint8_t>& out, const CrlFunction& f) {
    if (!f.needed.empty()) {
        out.push_back(jp_opcode);
        put_word(out, jump_table_size(f.needed.size()));
        for (std::size_t k = 0; k < f.needed.size(); ++k) out.insert(out.end(), {jp_opcode, 0, 0});
    }
    out.insert(out.end(), f.code_behind_table.begin(), f.code_behind_table.end());
}

}  // namespace

std::vector<std::uint8_t> whole_code(const CrlFunction& f) {
    std::vector<std::uint8_t> code;
    put_code(code, f);
    return code;
}

namespace {

void check_function(const CrlFunction& f, std::size_t index, std::vector<CrlWriteProblem>& problems) {
    const auto problem = [&](std::string text) { problems.push_back({index, std::move(text)}); };
    if (!valid_name(f.name)) problem("function name '" + f.name + "' is not 1 to 8 characters of 7-bit ASCII");
    std::size_t list_bytes = 0;
    for (const std::string& needed : f.needed) {
        if (!valid_name(needed)) problem("needed function name '" + needed + "' is not 1 to 8 characters of 7-bit ASCII");
        list_bytes += needed.size();
    }
    if (list_bytes > largest_needed_list) {
        problem("the needed-function names take " + std::to_string(list_bytes) + " bytes, more than the " +
                std::to_string(largest_needed_list) + " that murke reads");
    }
    const std::size_t length = jump_table_size(f.needed.size()) + f.code_behind_table.size();
    if (length > largest_code) {
        problem("the code is " + std::to_string(length) + " bytes long, more than the " +
                std::to_string(largest_code) + " that murke reads");
    }
    if (f.relocations.size() > max_labels) {
        problem("the code has " + std::to_string(f.relocations.size()) + " relocated words, more than the " +
                std::to_string(max_labels) + " that murke reads");
    }
    if (std::any_of(f.relocations.begin(), f.relocations.end(), [&](std::uint16_t r) { return r + 2u > length; })) {
        problem("a relocated word lies outside the code");
    }
}

// The bytes that put_module writes of `f`.
std::size_t module_size(const CrlFunction& f) {
    std::size_t names = 0;
    for (const std::string& needed : f.needed) names += needed.size();
    const std::size_t table_words = f.needed.empty() ? 0 : 1;
    return names + 1 + 2 + jump_table_size(f.needed.size()) + f.code_behind_table.size() + 2 +
           2 * (table_words + f.relocations.size());
}

// The module of `f` appended to `out`; its size.
std::size_t put_module(std::vector<std::uint8_t>& out, const CrlFunction& f) {
    const std::size_t start = out.size();
    for (const std::string& needed : f.needed) put_name(out, upper_name(needed));
    out.push_back(0);
    put_word(out, jump_table_size(f.needed.size()) + f.code_behind_table.size());
    put_code(out, f);
    // The jump table's own word comes first, then the others in order: an
    // assembler gives them sorted already.
    std::vector<std::uint16_t> sorted;
    std::span<const std::uint16_t> relocations = f.relocations;
    if (!std::is_sorted(relocations.begin(), relocations.end())) {
        sorted = f.relocations;
        std::sort(sorted.begin(), sorted.end());
        relocations = sorted;
    }
    put_word(out, relocations.size() + (f.needed.empty() ? 0 : 1));
    if (!f.needed.empty()) put_word(out, 1);
    const std::size_t words_at = out.size();
    out.resize(words_at + 2 * relocations.size());
    std::uint8_t* to = out.data() + words_at;
    for (const std::uint16_t r : relocations) {
        *to++ = static_cast<std::uint8_t>(r & 0xFF);
        *to++ = static_cast<std::uint8_t>(r >> 8);
    }
    return out.size() - start;
}

}  // namespace

CrlImage write_crl(std::span<const CrlFunction> functions) {
    CrlImage image;
    std::size_t directory_size = 3;  // the end byte and the end-of-last-module word
    std::size_t file_size = first_module_offset + record_size;
    for (std::size_t i = 0; i < functions.size(); ++i) {
        check_function(functions[i], i, image.problems);
        directory_size += functions[i].name.size() + 2;
        file_size += module_size(functions[i]);
    }
    if (directory_size > directory_bytes) {
        image.problems.push_back({CrlWriteProblem::whole_file,
                                  "the directory of " + std::to_string(functions.size()) + " functions takes " +
                                      std::to_string(directory_size) + " bytes, more than its 512"});
    }
    if (!image.problems.empty()) return image;

    // The modules are written behind the directory's room, the directory
    // into it once their offsets are known.
    std::vector<std::uint8_t> directory;
    std::vector<std::uint8_t>& file = image.bytes;
    // Its room taken at once: growing it would copy what was written.
    file.reserve(file_size);
    file.assign(first_module_offset, 0);
    std::size_t offset = first_module_offset;
    for (const CrlFunction& f : functions) {
        if (offset > largest_file_offset) break;
        put_name(directory, upper_name(f.name));
        put_word(directory, offset);
        offset += put_module(file, f);
    }
    if (offset > largest_file_offset) {
        image.problems.push_back({CrlWriteProblem::whole_file,
                                  "the modules end at byte " + std::to_string(offset) +
                                      ", past the 65535 that the directory's offsets reach"});
        file.clear();
        return image;
    }
    directory.push_back(directory_end);
    put_word(directory, offset);
    std::copy(directory.begin(), directory.end(), file.begin());
    file.resize((file.size() + record_size - 1) / record_size * record_size, padding);
    return image;
}

}  // namespace murke
