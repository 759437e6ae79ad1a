// Assembling listings into the functions of a CRL file: every FUNCTION ...
// ENDFUNC block one module, in order, in one pass over its lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "assembler/diagnostic.hpp"
#include "assembler/line_offsets.hpp"
#include "assembler/listing_lines.hpp"
#include "crl/crl_writer.hpp"

namespace murke {

struct SourceText {
    std::string name;  // as messages give it
    std::string text;  // the listing's bytes
};

struct AssembledFunction {
    CrlFunction crl;
    std::string file;
    std::size_t line = 0;       // of its FUNCTION line
    LineOffsets lines;          // every line that gave bytes, in order, when the assembler keeps them
};

struct Assembly {
    std::vector<AssembledFunction> functions;
    std::vector<Diagnostic> diagnostics;
    std::vector<std::uint8_t> file;  // the CRL file; empty when there are errors
};

bool has_errors(const Assembly& assembly);

// The listing line that gave the byte at `offset`, or the FUNCTION line
// (always, when the assembler kept no line offsets).
std::size_t line_of_offset(const AssembledFunction& f, std::uint32_t offset);

// Listings assembled one after the other into one CRL file. The record of
// the lines that gave each function's bytes (for line_of_offset) costs a
// step on every line: kept only when `line_offsets` asks for it.
class Assembler {
public:
    explicit Assembler(bool line_offsets = true);
    ~Assembler();
    Assembler(const Assembler&) = delete;
    Assembler& operator=(const Assembler&) = delete;

    // The lines of one listing; `name` as messages give it.
    void add_listing(const std::string& name, ListingLines& lines);
    // The file of the listings added, and every message: the end of the
    // assembler, whose room it takes over (std::move(assembler).finish()).
    Assembly finish() &&;

private:
    struct Work;
    std::unique_ptr<Work> work_;
};

// The listings' texts assembled in order.
Assembly assemble(std::span<const SourceText> sources);

}  // namespace murke
