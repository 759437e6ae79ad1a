// Malformed input files beyond the cases of the loader, directory and output
// tests: a file cut at every length, modules past the end of the file, the
// extreme code lengths and appending to a listing without its end mark.
#include <gtest/gtest.h>

#include <map>

#include "driver/messages.hpp"
#include "support/run_helpers.hpp"
#include "support/sample_crl.hpp"

namespace murke::test {
namespace {

struct HostileCase {
    std::string_view what;
    Bytes file;
    std::vector<std::string> arguments;
    std::map<std::string, std::string> files_before;
    int status;
    std::string console;                             // without the banner
    std::map<std::string, std::string> files_after;  // the output files as they end
};

Bytes module_at(std::uint16_t offset, const Bytes& module) {
    Bytes file = directory_bytes({"F"}, {offset});
    file.resize(offset, 0);
    file.insert(file.end(), module.begin(), module.end());
    return file;
}

std::vector<HostileCase> hostile_cases() {
    const std::string one_nop = "\tFUNCTION\tF\r\n\t;size 1\r\n\tNOP\r\n\tENDFUNC\r\n\x1A";
    return {
        {"a module wholly past the end of the file reads as zeros: no list, code length 0",
         directory_bytes({"F"}, {0x4000}), {"T"}, {}, 0, "\tFUNCTION\tF\n\t;size 0\n\tENDFUNC\n", {}},
        {"code length 0: no instruction", build_crl({{"F", {.code = {}}}}), {"T"}, {}, 0,
         "\tFUNCTION\tF\n\t;size 0\n\tENDFUNC\n", {}},
        {"code length 65535 does not fit the code buffer: orderly end, no end mark",
         module_at(0x205, {0x00, 0xFF, 0xFF, 0x00}), {"T", "OUT", "-g"}, {}, 0,
         messages::with_argument(messages::writing_to, "OUT") + std::string(messages::function_too_large),
         {{"OUT", "\tFUNCTION\tF\r\n"}}},
        {"-A on a listing without an end mark appends behind its last byte",
         build_crl({{"F", {.code = {0x00}}}}), {"T", "OUT", "-a", "-g"}, {{"OUT", "old\r\n"}}, 0,
         messages::with_argument(messages::writing_to, "OUT"), {{"OUT", "old\r\n\r\n" + one_nop}}},
        {"-A on a listing with an end mark drops that one byte",
         build_crl({{"F", {.code = {0x00}}}}), {"T", "OUT", "-a", "-g"}, {{"OUT", "old\r\n\x1A\x1A"}}, 0,
         messages::with_argument(messages::writing_to, "OUT"), {{"OUT", "old\r\n\x1A\r\n" + one_nop}}},
    };
}

class HostileFile : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileFile, EndsAsDefined) {
    const HostileCase& c = GetParam();
    FakePlatform p;
    p.files["T.CRL"] = std::string(c.file.begin(), c.file.end());
    for (const auto& [name, contents] : c.files_before) p.files[name] = contents;
    const RunResult r = run_in_process(p, c.arguments);
    EXPECT_EQ(r.status, c.status) << c.what;
    EXPECT_EQ(without_banner(r.console), c.console) << c.what;
    for (const auto& [name, contents] : c.files_after) EXPECT_EQ(p.files[name], contents) << c.what;
    EXPECT_EQ(p.open_files, 0) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Table, HostileFile, ::testing::ValuesIn(hostile_cases()));

// A file cut anywhere: inside the directory it is refused; behind its
// terminator every missing byte reads as zero, so the run is that of the file
// with zeros in place of what was cut off (a relocation count cut to zero in
// a module with externals is refused as too many labels, status 1).
TEST(HostileFile, CutAtEveryLength) {
    const Bytes whole = sample_crl();
    std::size_t terminator = 0;
    while (whole[terminator] != 0x80) terminator += (whole[terminator] & 0x80) ? 3 : 1;
    const std::string refused = messages::with_argument(messages::directory_broken, "T.CRL");
    for (std::size_t length = 0; length < whole.size(); ++length) {
        FakePlatform cut;
        cut.files["T.CRL"] = std::string(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
        const RunResult r = run_in_process(cut, {"T"});
        if (length <= terminator) {
            EXPECT_EQ(r.status, 1) << length;
            EXPECT_EQ(without_banner(r.console), refused) << length;
            continue;
        }
        Bytes zeroed(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
        zeroed.resize(whole.size(), 0);
        FakePlatform padded;
        padded.files["T.CRL"] = std::string(zeroed.begin(), zeroed.end());
        const RunResult expected = run_in_process(padded, {"T"});
        EXPECT_EQ(r.status, expected.status) << length;
        EXPECT_EQ(r.console, expected.console) << length;
    }
}

}  // namespace
}  // namespace murke::test
