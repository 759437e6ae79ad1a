// Writes the benchmark's CRL files and, for each, the code of its functions
// concatenated into one binary for a plain Z80 disassembler.
#include <cstddef>
#include <fstream>
#include <iostream>
#include <string>

#include "bench_files.hpp"

namespace {

using murke::bench::BenchFile;
using murke::test::Bytes;

bool write_file(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Writes are buffered, so a full disk may show only at the flush. A file that could not be
    // opened also ends here as false.
    return static_cast<bool>(out.flush());
}

bool write_bench_file(const std::string& directory, const BenchFile& f) {
    const Bytes crl = murke::test::build_crl(f.functions);
    if (crl.size() > murke::bench::max_file_size) {
        std::cerr << f.crl_name << ": " << crl.size() << " bytes do not fit 16-bit module offsets\n";
        return false;
    }
    Bytes code;
    std::size_t relocations = 0;
    for (const murke::test::FunctionSpec& fn : f.functions) {
        // The code goes in unchanged and without gaps, so a relocated word in the binary still
        // counts from the start of its own function.
        code.insert(code.end(), fn.module.code.begin(), fn.module.code.end());
        relocations += fn.module.relocations.size();
    }
    std::cout << f.crl_name << ": " << f.functions.size() << " functions, " << code.size()
              << " code bytes, " << relocations << " relocation entries, " << crl.size() << " bytes\n";
    if (!write_file(directory + "/" + f.crl_name, crl)) return false;
    // An empty bin_name counts as success without a second file. If only the binary fails, the CRL
    // file stays on disk.
    return f.bin_name.empty() || write_file(directory + "/" + f.bin_name, code);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_bench_files DIRECTORY\n";
        return 2;
    }
    const std::string directory = argv[1];
    // All the files are built in memory before the first is written. The first failure ends the
    // loop and leaves the earlier files in place.
    for (const BenchFile& f : murke::bench::bench_files()) {
        if (!write_bench_file(directory, f)) {
            std::cerr << "cannot write " << directory << "/" << f.crl_name << "\n";
            return 1;
        }
    }
    return 0;
}
