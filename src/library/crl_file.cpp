// The owning face of the reader and the decoder: a file's directory, and
// each loaded function with its own module and labels.
#include "murke/crl_file.hpp"

#include <algorithm>

#include "crl/directory.hpp"
#include "crl/function_module.hpp"
#include "crl/labels.hpp"
#include "crl/record_source.hpp"
#include "listing/decode_function.hpp"
#include "listing/module_header.hpp"
#include "z80/decode_instruction.hpp"

namespace murke {

// Held through a unique_ptr, so moving a Function leaves module and labels at their address. A
// moved-from Function holds none, and its accessors must not be called.
struct Function::Loaded {
    std::string name;
    FunctionModule module;
    LabelTable labels;
};

Function::Function(std::unique_ptr<Loaded> loaded) : loaded_(std::move(loaded)) {}
Function::Function(Function&&) noexcept = default;
Function& Function::operator=(Function&&) noexcept = default;
// Defined here, like the moves, because destroying the unique_ptr needs the complete Loaded.
Function::~Function() = default;

const std::string& Function::name() const { return loaded_->name; }

std::uint16_t Function::size() const { return loaded_->module.code_length; }

const std::vector<std::string>& Function::externals() const { return loaded_->module.externals; }

// Cut to what was loaded: a code_length of 300 with 256 loaded gives 256 bytes. The span looks
// into this Function's buffer and must not outlive it.
std::span<const std::uint8_t> Function::code() const {
    const FunctionModule& m = loaded_->module;
    return std::span(m.code_buffer).first(std::min<std::size_t>(m.code_length, m.loaded));
}

std::uint16_t Function::code_start() const { return loaded_->module.jump_table_end; }

// Writes the function line, header and body in the order of the driver's listing, but passes no
// console check to the decoder and drops its answer.
void Function::print_listing(TextSink& sink, const ListingOptions& options) const {
    sink.emit("\tFUNCTION\t" + loaded_->name + "\n");
    print_module_header(loaded_->module, sink);
    (void)decode_function(loaded_->module, loaded_->labels, options, sink);
}

// Decodes one instruction and moves the cursor past it: offset 5 and length 3 give 8. At or beyond
// size() it answers `cut_off` and leaves the cursor as it was, so a caller's loop must end on that
// status.
Instruction Function::decode(DecodeCursor& cursor, const DecodeOptions& options) const {
    if (cursor.offset >= size()) {
        Instruction none;
        none.status = DecodeStatus::cut_off;
        none.address = cursor.offset;
        return none;
    }
    // A cursor of another function's may point past this one's relocation list.
    cursor.relocation = std::min(cursor.relocation, loaded_->module.relocation_count);
    const Instruction insn = decode_instruction({loaded_->module, loaded_->labels, options}, cursor.offset,
                                                cursor.relocation);
    cursor.offset = static_cast<std::uint16_t>(cursor.offset + insn.length);
    return insn;
}

std::optional<CrlFile> CrlFile::read(std::vector<std::uint8_t> bytes) {
    CrlFile file;
    file.bytes_ = std::move(bytes);
    // A file shorter than the directory area offers just the bytes it has, as first() must not
    // reach past them.
    const std::size_t area = std::min(file.bytes_.size(), directory_area_size);
    if (!parse_directory(std::span(file.bytes_).first(area), file.entries_)) return std::nullopt;
    return file;
}

// The match is exact, case included, and the first of equal names wins; null means none. The
// pointer leads into this file's entries and is valid no longer than they are.
const DirectoryEntry* CrlFile::find(std::string_view name) const {
    const auto entry = std::find_if(entries_.begin(), entries_.end(), [name](const DirectoryEntry& e) { return e.name == name; });
    return entry == entries_.end() ? nullptr : &*entry;
}

// Each call builds a module and labels of its own, so loaded functions share no state. Labels are
// built only after the module has loaded; on an error the half-filled module is freed on return.
std::variant<Function, LoadError> CrlFile::load(const DirectoryEntry& entry) const {
    auto loaded = std::make_unique<Function::Loaded>();
    loaded->name = entry.name;
    ByteRecords source(bytes_);
    if (const auto error = load_module(source, entry.module_offset, loaded->module)) return *error;
    build_labels(loaded->module, loaded->labels);
    return Function(std::move(loaded));
}

std::string_view to_string(LoadError error) {
    switch (error) {
    case LoadError::seek_to_module: return "the module lies outside the file";
    case LoadError::needed_name_too_long: return "a needed function's name is too long";
    case LoadError::needed_list_too_long: return "the list of needed functions does not end";
    case LoadError::function_too_large: return "the function is too large";
    case LoadError::seek_to_code: return "the code lies outside the file";
    case LoadError::too_many_labels: return "the function has more than 2000 relocation entries";
    case LoadError::file_cut_off: return "the file ends inside the function";
    }
    // Reached by a value that matches no case; without a default, compilers can warn of an
    // enumerator left out.
    return "unknown load error";
}

}  // namespace murke
