// Re-assembling a function's listing with a real Z80 assembler (pasmo) and
// comparing the bytes with the function's code.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "proof/crl_reader.hpp"

namespace murke::test {

// The lines a listing prints for one function, its FUNCTION, ;size,
// EXTERNAL and ENDFUNC lines left out.
struct FunctionListing {
    std::string name;
    std::vector<std::string> lines;
};

// Splits the listing of a whole run (banner removed) into its functions.
std::vector<FunctionListing> split_listing(const std::string& text);

// The cases in which a listing that shows the code correctly still cannot be
// assembled as it stands, each with the rewrite the round trip applies.
enum class Exception {
    reserved_name,       // an external's name is a reserved word of the assembler
    target_below_zero,   // a relative jump before address 0 at the origin jump_table_end
    leading_quote,       // a string whose first byte is a single quote
};

struct ExceptionCase {
    Exception exception;
    std::string_view reason;
};

inline constexpr std::array<ExceptionCase, 3> listed_exceptions = {{
    {Exception::reserved_name,
     "the listing prints an external's name as the module spells it; a name that is a reserved "
     "word of the assembler (the operator MOD in STONE.CRL) cannot be a symbol, so the round trip "
     "renames it in its definition and in the operands"},
    {Exception::target_below_zero,
     "a relative jump is printed as a distance from its own address ($-49D); with the origin at "
     "jump_table_end the target of data bytes decoded as DJNZ or JR can lie below address 0, which "
     "the assembler refuses, so the round trip writes that line as its two bytes"},
    {Exception::leading_quote,
     "a string whose first byte is a single quote begins with two quotes (DB ''abc'), which an "
     "assembler reads as an empty string or an escaped quote, so the round trip writes that "
     "first byte as 027H"},
}};

struct RoundTrip {
    bool ok = false;
    std::vector<Exception> exceptions;  // the listed cases the function needed
    std::string report;                 // what failed: function, offset, line, bytes
};

// Translates `listing` into assembler source (origin jump_table_end, external
// k defined as 3k, labels without a definition line taken from the relocation
// list when they lie inside the jump table or at or past the end), assembles
// it with `pasmo` in `directory` and compares the bytes with the code from
// jump_table_end on. The listed exceptions are applied only when the listing
// as it stands does not round-trip.
RoundTrip round_trip(const CrlFunction& function, const FunctionListing& listing,
                     const std::string& pasmo, const std::string& directory);

}  // namespace murke::test
