// The system calls of a whole run, counted by strace: the file is read once
// and the output opened once, so their number does not grow with the number
// of functions.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "proof/external_tool.hpp"
#include "support/corpus.hpp"
#include "support/crl_builder.hpp"
#include "support/run_helpers.hpp"
#include "support/temp_dir.hpp"

namespace murke::test {
namespace {

// At most this many calls more than `murke --version` makes.
constexpr long most_calls_beyond_version = 60;

// The calls of murke with `arguments` in `dir`, from the "total" line of
// `strace -c -f`; -1 when strace could not count them.
long calls_of(const std::string& strace, const TempDir& dir, const std::vector<std::string>& arguments) {
    const std::string counts = dir.file("calls.txt");
    std::vector<std::string> command = {strace, "-f", "-c", "-o", counts, MURKE_BINARY};
    command.insert(command.end(), arguments.begin(), arguments.end());
    if (run_program(command, dir.path()).status == 127) return -1;
    std::ifstream in(counts);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string percent, seconds, per_call, calls, errors, name;
        fields >> percent >> seconds >> per_call >> calls;
        if (line.find("total") != std::string::npos) return std::stol(calls);
    }
    return -1;
}

// Files of 1 and of 63 functions, and every file of the corpus.
std::vector<std::string> files_to_count(const TempDir& dir) {
    std::vector<std::string> files = corpus_files();
    for (const std::size_t count : {std::size_t{1}, std::size_t{63}}) {
        std::vector<FunctionSpec> functions;
        for (std::size_t i = 0; i < count; ++i) {
            functions.push_back({"F" + std::to_string(i), {.code = Bytes(40, 0x00)}});
        }
        const std::string name = dir.file("N" + std::to_string(count) + ".CRL");
        write_file(name, build_crl(functions));
        files.push_back(name);
    }
    return files;
}

TEST(SystemCalls, ARunMakesAFewMoreThanTheVersionLine) {
#ifdef MURKE_SANITIZED_PROGRAM
    GTEST_SKIP() << "the sanitizers' run-time makes system calls of its own";
#endif
    MURKE_REQUIRE_TOOL(strace, "strace");
    const TempDir dir;
    const long version = calls_of(strace, dir, {"--version"});
    if (version < 0) {
        if (running_in_ci()) FAIL() << "strace cannot trace here (CI run)";
        GTEST_SKIP() << "strace cannot trace here";
    }
    for (const std::string& file : files_to_count(dir)) {
        for (const std::vector<std::string>& arguments :
             {std::vector<std::string>{file}, std::vector<std::string>{file, dir.file("OUT.TXT")}}) {
            const long calls = calls_of(strace, dir, arguments);
            EXPECT_GE(calls, version) << file;
            EXPECT_LE(calls, version + most_calls_beyond_version)
                << file << (arguments.size() > 1 ? " to a file" : " to the console");
        }
    }
}

}  // namespace
}  // namespace murke::test
