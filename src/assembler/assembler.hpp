// Assembling listings into the functions of a CRL file: every FUNCTION ...
// ENDFUNC block one module, in order, in one pass over its lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "assembler/diagnostic.hpp"
#include "crl/crl_writer.hpp"

namespace murke {

struct SourceText {
    std::string name;  // as messages give it
    std::string text;  // the listing's bytes
};

struct LineAt {
    std::uint32_t offset = 0;  // code offset of the line's first byte
    std::size_t line = 0;
};

struct AssembledFunction {
    CrlFunction crl;
    std::string file;
    std::size_t line = 0;       // of its FUNCTION line
    std::vector<LineAt> lines;  // every line that gave bytes, in order
};

struct Assembly {
    std::vector<AssembledFunction> functions;
    std::vector<Diagnostic> diagnostics;
    std::vector<std::uint8_t> file;  // the CRL file; empty when there are errors
};

bool has_errors(const Assembly& assembly);

// The listing line that gave the byte at `offset`, or the FUNCTION line.
std::size_t line_of_offset(const AssembledFunction& f, std::uint32_t offset);

Assembly assemble(std::span<const SourceText> sources);

}  // namespace murke
