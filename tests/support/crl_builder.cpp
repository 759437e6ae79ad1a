/*
 * Turns descriptions of functions into the bytes of a CRL file. Each module is serialized first,
 * because its size decides the offset of the next one; the directory is then written from the
 * collected names and offsets and placed in front. Counts, lengths and offsets are narrowed to 16
 * bits without a check, so specifications must stay small enough. The remaining helpers produce
 * code bytes to put into a module.
 */
#include "support/crl_builder.hpp"

namespace murke::test {

namespace {

constexpr std::size_t first_module = 0x205;

// Low byte first: 0x205 is stored as 05 02.
void put_word(Bytes& out, std::uint16_t w) {
    out.push_back(static_cast<std::uint8_t>(w & 0xFF));
    out.push_back(static_cast<std::uint8_t>(w >> 8));
}

// The high bit of the last character marks the end of the name, so "abc" becomes 61 62 E3. An
// empty name writes nothing at all, not even a mark.
void put_name(Bytes& out, const std::string& name) {
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<std::uint8_t>(name[i]);
        out.push_back(i + 1 == name.size() ? static_cast<std::uint8_t>(c | 0x80) : c);
    }
}

}  // namespace

Bytes module_bytes(const ModuleSpec& m) {
    Bytes out;
    for (const std::string& name : m.needed) put_name(out, name);
    out.push_back(0);
    put_word(out, static_cast<std::uint16_t>(m.code.size()));
    out.insert(out.end(), m.code.begin(), m.code.end());
    std::vector<std::uint16_t> stored = m.relocations;
    if (!m.needed.empty()) stored.insert(stored.begin(), 1);
    // An override changes only the count; the entries themselves are still written in full, so the
    // two can disagree on purpose.
    put_word(out, m.stored_count.value_or(static_cast<std::uint16_t>(stored.size())));
    for (const std::uint16_t entry : stored) put_word(out, entry);
    return out;
}

Bytes directory_bytes(const std::vector<std::string>& names, const std::vector<std::uint16_t>& offsets) {
    Bytes out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        put_name(out, names[i]);
        put_word(out, offsets[i]);
    }
    out.push_back(0x80);
    return out;
}

Bytes build_crl(const std::vector<FunctionSpec>& functions) {
    std::vector<std::string> names;
    std::vector<std::uint16_t> offsets;
    Bytes modules;
    for (const FunctionSpec& f : functions) {
        names.push_back(f.name);
        // The first module starts at 0x205. An empty one takes 5 bytes (zero, length word, count
        // word), so a second would start at 0x20A.
        offsets.push_back(static_cast<std::uint16_t>(first_module + modules.size()));
        const Bytes m = module_bytes(f.module);
        modules.insert(modules.end(), m.begin(), m.end());
    }
    // The compiler keeps the next free file offset behind the terminator.
    Bytes out = directory_bytes(names, offsets);
    put_word(out, static_cast<std::uint16_t>(first_module + modules.size()));
    // Fills the gap up to the first module. The directory and the word behind it must fit into
    // these 0x205 bytes, since resize would cut off a longer one.
    out.resize(first_module, 0);
    out.insert(out.end(), modules.begin(), modules.end());
    // Rounds up to whole 128-byte records: 517 bytes become 644 / 128 * 128 = 640, and an exact
    // multiple stays as it is.
    out.resize((out.size() + 127) / 128 * 128, 0);
    return out;
}

Bytes jump_table(std::size_t n) {
    Bytes out;
    for (std::size_t i = 0; i <= n; ++i) out.insert(out.end(), {0xC3, 0x00, 0x00});
    return out;
}

Bytes with_jump_table(std::size_t n, const Bytes& code) {
    Bytes out = jump_table(n);
    out.insert(out.end(), code.begin(), code.end());
    return out;
}

Bytes text_bytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

Bytes every_byte(const Bytes& prefix, const Bytes& tail) {
    Bytes out;
    // The counter is wider than a byte because a std::uint8_t would wrap from 255 to 0 and never
    // end the loop.
    for (unsigned b = 0; b < 256; ++b) {
        out.insert(out.end(), prefix.begin(), prefix.end());
        out.push_back(static_cast<std::uint8_t>(b));
        out.insert(out.end(), tail.begin(), tail.end());
    }
    return out;
}

}  // namespace murke::test
