// A CRL file and its functions, read from the file's bytes in memory.
//
//     auto file = murke::CrlFile::read(bytes);           // nothing: the directory is broken
//     const murke::DirectoryEntry* entry = file->find("MAIN");
//     auto loaded = file->load(*entry);                   // a Function or a LoadError
//     if (auto* error = std::get_if<murke::LoadError>(&loaded)) ... murke::to_string(*error) ...
//     murke::StringSink sink;
//     std::get<murke::Function>(loaded).print_listing(sink);
//
// Ownership: a CrlFile owns a copy of the file's bytes; a Function owns its
// code, its needed-function names and its labels, and lives on without the
// file. Instructions decoded from a Function name its externals by views
// into it: they are valid while the Function lives.
//
// Errors: a broken directory or a module that cannot be loaded is a return
// value, never an exception. Only std::bad_alloc is thrown, by read, load,
// and the printing and decoding calls when memory runs out, and whatever the
// caller's TextSink throws passes through print_listing.
//
// Thread safety: a CrlFile and a Function are not changed by any const call,
// so one may be used from several threads at once; each thread needs its
// own TextSink. Nothing here keeps state outside these objects.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "murke/directory_entry.hpp"
#include "murke/instruction.hpp"
#include "murke/load_error.hpp"
#include "murke/options.hpp"
#include "murke/text_sink.hpp"

namespace murke {

// Where decoding stands in a function: the code offset, and the next
// relocation entry (they are matched in order, one per relocated word).
struct DecodeCursor {
    std::uint16_t offset = 0;
    std::uint16_t relocation = 0;
};

class Function {
public:
    Function(Function&&) noexcept;
    Function& operator=(Function&&) noexcept;
    ~Function();

    const std::string& name() const;
    // The code length in bytes, the jump table included.
    std::uint16_t size() const;
    // The needed functions, in the order of the jump table.
    const std::vector<std::string>& externals() const;
    std::span<const std::uint8_t> code() const;
    // Where the code behind the jump table starts; decoding begins there.
    std::uint16_t code_start() const;

    // The function's listing, as `murke FILE --NAME` prints it: the FUNCTION
    // line, the size and EXTERNAL lines, the instructions and ENDFUNC.
    void print_listing(TextSink& sink, const ListingOptions& options = {}) const;

    // The instruction at cursor.offset, which must lie below size() (else
    // the result is a cut-off instruction of no bytes); moves the cursor past it.
    // Decoding starts at {code_start(), 0}.
    Instruction decode(DecodeCursor& cursor, const DecodeOptions& options = {}) const;

private:
    struct Loaded;
    explicit Function(std::unique_ptr<Loaded> loaded);
    std::unique_ptr<Loaded> loaded_;
    friend class CrlFile;
};

class CrlFile {
public:
    // Reads the directory from the first 768 bytes; nothing when it is
    // broken (a name too long, or no end mark in that area).
    static std::optional<CrlFile> read(std::vector<std::uint8_t> bytes);

    const std::vector<DirectoryEntry>& functions() const { return entries_; }
    // The entry of the function `name` (exact case), or null.
    const DirectoryEntry* find(std::string_view name) const;
    std::variant<Function, LoadError> load(const DirectoryEntry& entry) const;

private:
    CrlFile() = default;
    std::vector<std::uint8_t> bytes_;
    std::vector<DirectoryEntry> entries_;
};

}  // namespace murke
