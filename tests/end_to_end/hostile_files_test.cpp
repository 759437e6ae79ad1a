// Malformed input files beyond the cases of the loader, directory and output
// tests: a file cut at every length, modules past the end of the file, the
// extreme code lengths and appending to a listing without its end mark.
#include <gtest/gtest.h>

#include <map>

#include "driver/messages.hpp"
#include "support/shown.hpp"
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
        {"a module wholly past the end of the file is refused as cut off",
         directory_bytes({"F"}, {0x4000}), {"T"}, {}, 1, "\tFUNCTION\tF\n" + shown(messages::file_cut_off, "T.CRL"), {}},
        {"code length 0: no instruction", build_crl({{"F", {.code = {}}}}), {"T"}, {}, 0,
         "\tFUNCTION\tF\n\t;size 0\n\tENDFUNC\n", {}},
        {"code length 65535 does not fit the code buffer: status 1, the file keeps its end mark",
         module_at(0x205, {0x00, 0xFF, 0xFF, 0x00}), {"T", "OUT", "-g"}, {}, 1,
         shown(messages::writing_to, "OUT") + shown(messages::function_too_large),
         {{"OUT", "\tFUNCTION\tF\r\n\x1A"}}},
        {"-A on a listing without an end mark appends behind its last byte",
         build_crl({{"F", {.code = {0x00}}}}), {"T", "OUT", "-a", "-g"}, {{"OUT", "old\r\n"}}, 0,
         shown(messages::writing_to, "OUT"), {{"OUT", "old\r\n\r\n" + one_nop}}},
        {"-A on a listing with an end mark drops that one byte",
         build_crl({{"F", {.code = {0x00}}}}), {"T", "OUT", "-a", "-g"}, {{"OUT", "old\r\n\x1A\x1A"}}, 0,
         shown(messages::writing_to, "OUT"), {{"OUT", "old\r\n\x1A\r\n" + one_nop}}},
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

// A file cut anywhere: inside the directory it is refused as damaged; behind
// its terminator, every cut that takes bytes some module needs is refused as
// cut off, and a cut that takes only what lies behind the last needed byte
// changes nothing.
TEST(HostileFile, CutAtEveryLength) {
    const Bytes whole = sample_crl();
    std::size_t terminator = 0;
    while (whole[terminator] != 0x80) terminator += (whole[terminator] & 0x80) ? 3 : 1;
    const auto run_cut = [&](std::size_t length) {
        FakePlatform cut;
        cut.files["T.CRL"] = std::string(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
        return run_in_process(cut, {"T"});
    };
    const RunResult complete = run_cut(whole.size());
    ASSERT_EQ(complete.status, 0);
    std::size_t needed_end = whole.size();
    while (needed_end > terminator + 1 && run_cut(needed_end - 1).console == complete.console) --needed_end;
    EXPECT_LT(needed_end, whole.size()) << "the sample ends inside its last record";
    const std::string damaged = shown(messages::directory_broken, "T.CRL");
    const std::string cut_off = shown(messages::file_cut_off, "T.CRL");
    for (std::size_t length = 0; length < needed_end; ++length) {
        const RunResult r = run_cut(length);
        EXPECT_EQ(r.status, 1) << length;
        const std::string& message = length <= terminator ? damaged : cut_off;
        ASSERT_GE(r.console.size(), message.size()) << length;
        EXPECT_EQ(r.console.substr(r.console.size() - message.size()), message) << length;
    }
    for (std::size_t length = needed_end; length < whole.size(); ++length) {
        EXPECT_EQ(run_cut(length).status, 0) << length;
    }
}

}  // namespace
}  // namespace murke::test
