/*
 * Parses a CRL file held in memory into its functions and answers questions about their relocated
 * words. A first cursor walks the directory for names and module offsets; then a new cursor starts
 * at each offset and takes needed names, code and relocations in file order. Reads past the end
 * give zeros and clear a flag, so the parser checks that flag after the directory and after each
 * module instead of at every read.
 */
#include "proof/crl_reader.hpp"

#include <algorithm>

namespace murke::test {

namespace {

// A cursor over the file that refuses to read past its end.
struct Reader {
    const Bytes& file;
    std::size_t at;
    // Once false it stays false, so one check after many reads is enough.
    bool ok = true;

    std::uint8_t byte() {
        if (at >= file.size()) {
            ok = false;
            return 0;
        }
        return file[at++];
    }
    std::uint16_t word() {
        // The low byte is read in a statement of its own because C++ does not fix the order in
        // which the operands of | are evaluated: bytes 34 12 must give 1234 hex.
        const std::uint8_t low = byte();
        return static_cast<std::uint16_t>(low | byte() << 8);
    }
};

// Names with bit 7 set on their last character, until `end` is met where a
// name would begin.
std::vector<std::string> names_until(Reader& r, std::uint8_t end, std::vector<std::uint16_t>* offsets) {
    std::vector<std::string> names;
    std::string name;
    while (r.ok) {
        const std::uint8_t b = r.byte();
        // The end byte counts only where a name would begin; inside a name the same value is a
        // character.
        if (name.empty() && b == end) break;
        // Bit 7 marks the last character and is masked off: 4D 41 49 CE gives MAIN.
        name += static_cast<char>(b & 0x7F);
        if (b & 0x80) {
            names.push_back(name);
            name.clear();
            if (offsets) offsets->push_back(r.word());
        }
    }
    return names;
}

}  // namespace

std::optional<std::vector<CrlFunction>> read_crl(const Bytes& file) {
    Reader directory{file, 0};
    std::vector<std::uint16_t> offsets;
    const std::vector<std::string> names = names_until(directory, 0x80, &offsets);
    if (!directory.ok) return std::nullopt;
    std::vector<CrlFunction> functions;
    for (std::size_t i = 0; i < names.size(); ++i) {
        Reader r{file, offsets[i]};
        CrlFunction f;
        f.name = names[i];
        f.needed = names_until(r, 0x00, nullptr);
        const std::uint16_t length = r.word();
        for (std::uint16_t k = 0; k < length; ++k) f.code.push_back(r.byte());
        const std::uint16_t count = r.word();
        for (std::uint16_t k = 0; k < count; ++k) f.relocations.push_back(r.word());
        // One damaged module rejects the whole file, so callers never get a partial list.
        if (!r.ok) return std::nullopt;
        if (!f.needed.empty()) {
            // With needed functions, the first relocation entry belongs to the jump table and is
            // dropped.
            if (!f.relocations.empty()) f.relocations.erase(f.relocations.begin());
            // Two needed functions give 9.
            f.jump_table_end = static_cast<std::uint16_t>(3 * f.needed.size() + 3);
        }
        functions.push_back(std::move(f));
    }
    return functions;
}

std::uint16_t relocated_word(const CrlFunction& f, std::uint16_t offset) {
    // An offset at the last code byte yields that byte with a zero high half.
    const auto at = [&](std::size_t k) -> unsigned { return k < f.code.size() ? f.code[k] : 0u; };
    return static_cast<std::uint16_t>(at(offset) | at(offset + 1u) << 8);
}

std::vector<std::uint16_t> label_targets(const CrlFunction& f) {
    std::vector<std::uint16_t> targets;
    for (const std::uint16_t offset : f.relocations) {
        const std::uint16_t target = relocated_word(f, offset);
        // Repeats are skipped, so the index is the label number: words 10, 20, 10 give 10, 20.
        if (std::find(targets.begin(), targets.end(), target) == targets.end()) targets.push_back(target);
    }
    return targets;
}

}  // namespace murke::test
