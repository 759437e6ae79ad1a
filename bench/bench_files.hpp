// The benchmark's CRL files, the same bytes on every run and machine; the
// fuzzer's seed corpus takes them too.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "support/crl_builder.hpp"

namespace murke::bench {

// 16-bit module offsets reach no further into a file.
inline constexpr std::size_t max_file_size = 0x10000;

struct BenchFile {
    std::string crl_name;
    std::string bin_name;  // empty: no binary
    std::vector<test::FunctionSpec> functions;
};

// TYPICAL.CRL: 48 small functions with jump tables, calls, local jumps,
// loops, prefixed instructions and strings.
BenchFile typical_library();
// LABELS.CRL (or NORELOC.CRL without the relocation entries): as many
// functions of 5868 bytes, all three-byte instructions on relocated words, as
// fit into the file.
BenchFile label_worst_case(bool relocated);
// SIZE.CRL: functions at the size limit until the file is full, then one that
// takes the rest of the 64 KiB.
BenchFile size_worst_case();
// All four, in the order above.
std::vector<BenchFile> bench_files();

}  // namespace murke::bench
