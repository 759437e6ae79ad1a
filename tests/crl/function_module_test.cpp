// Loading modules: needed functions, jump table, size and label limits,
// seek errors, the reach of the file, damaged lists and short files.
#include <gtest/gtest.h>

#include <utility>

#include "crl/function_module.hpp"
#include "crl/record_source.hpp"
#include "driver/messages.hpp"
#include "support/shown.hpp"
#include "support/run_helpers.hpp"

namespace murke::test {
namespace {

RunResult run_file(FakePlatform& p, const Bytes& file, const std::vector<std::string>& arguments = {"T"}) {
    p.files["T.CRL"] = std::string(file.begin(), file.end());
    return run_in_process(p, arguments);
}

RunResult run_functions(FakePlatform& p, const std::vector<FunctionSpec>& functions,
                        const std::vector<std::string>& arguments = {"T"}) {
    return run_file(p, build_crl(functions), arguments);
}

// A code of `length` zero bytes with relocation entries on every other byte.
ModuleSpec with_relocations(std::size_t length, std::size_t entries) {
    ModuleSpec m{.code = Bytes(length, 0x00)};
    for (std::size_t i = 0; i < entries; ++i) m.relocations.push_back(static_cast<std::uint16_t>(2 * i));
    return m;
}

TEST(LoadModule, HeaderLinesAndJumpTable) {
    FakePlatform p;
    const ModuleSpec two = {.needed = {"PUTS", "EXIT"}, .code = with_jump_table(2, {0x00})};
    const RunResult r = run_functions(p, {{"F", two}, {"G", {.code = {0x76}}}});
    EXPECT_EQ(without_banner(r.console),
              "\tFUNCTION\tF\n\t;size 10\n\tEXTERNAL\tPUTS\n\tEXTERNAL\tEXIT\n\tNOP\n\tENDFUNC\n\n"
              "\tFUNCTION\tG\n\t;size 1\n\tHALT\n\tENDFUNC\n");
}

TEST(LoadModule, FirstStoredEntryIsDroppedOnlyWithExternals) {
    // Stored entries: 1 (the jump table's), then LD HL words at 4 and 7.
    const Bytes code = with_jump_table(1, {0x21, 0x06, 0x00, 0x21, 0x09, 0x00});
    EXPECT_EQ(listing_of(ModuleSpec{.needed = {"X"}, .code = code, .relocations = {7, 10}}),
              "Z0000:\tLD\tHL,Z0000\nZ0001:\tLD\tHL,Z0001\n");
    // Without externals every stored entry is kept and decoding starts at 0.
    const Bytes plain = {0x21, 0x00, 0x00, 0x21, 0x03, 0x00};
    EXPECT_EQ(listing_of(ModuleSpec{.code = plain, .relocations = {1, 4}}),
              "Z0000:\tLD\tHL,Z0000\nZ0001:\tLD\tHL,Z0001\n");
}

TEST(LoadModule, StoredCountOfFiveKeepsTheSecondToTheFifth) {
    Bytes code = with_jump_table(2, {});
    for (int i = 0; i < 4; ++i) code.insert(code.end(), {0x21, 0x00, 0x00});
    const ModuleSpec m = {.needed = {"A", "B"}, .code = code, .relocations = {10, 13, 16, 19}};
    EXPECT_EQ(listing_of(m), "\tLD\tHL,Z0000\n\tLD\tHL,Z0000\n\tLD\tHL,Z0000\n\tLD\tHL,Z0000\n");
}

TEST(LoadModule, CodeSizeLimitFollowsTheCodeBuffer) {
    for (const auto& [length, fits] : {std::pair{5868, true}, std::pair{5869, false}}) {
        FakePlatform p;
        const RunResult r = run_functions(p, {{"F", {.code = Bytes(static_cast<std::size_t>(length), 0)}}},
                                          {"T", "OUT", "-g"});
        EXPECT_EQ(r.status, fits ? 0 : 1) << length;
        const bool refused = r.console.find(shown(messages::function_too_large)) != std::string::npos;
        EXPECT_EQ(refused, !fits) << length;
        // A refused function ends the output file with its end mark like any other end.
        EXPECT_EQ(p.files["OUT"].back(), '\x1A') << length;
        EXPECT_EQ(p.files["OUT"].find('\x1A'), p.files["OUT"].size() - 1) << length;
        EXPECT_EQ(p.open_files, 0) << length;
    }
}

TEST(LoadModule, RelocationEntryLimit) {
    struct Case {
        ModuleSpec module;
        bool accepted;
    };
    ModuleSpec at_limit = with_relocations(5868, 2000);
    ModuleSpec over_limit = with_relocations(5868, 2001);
    ModuleSpec with_externals = with_relocations(5868, 2000);
    with_externals.needed = {"X"};  // stored 2001, the first dropped
    ModuleSpec zero_with_externals = {.needed = {"X"}, .code = jump_table(1), .stored_count = 0};
    const std::vector<Case> cases = {
        {at_limit, true}, {over_limit, false}, {with_externals, true}, {zero_with_externals, false}};
    for (const Case& c : cases) {
        FakePlatform p;
        const RunResult r = run_functions(p, {{"F", c.module}});
        EXPECT_EQ(r.status, c.accepted ? 0 : 1);
        EXPECT_EQ(r.console.find(shown(messages::too_many_labels)) == std::string::npos, c.accepted);
    }
}

TEST(LoadModule, TheFileIsReadOnceAtStartUp) {
    FakePlatform p;
    const RunResult r = run_functions(p, {{"F", {.code = Bytes(300, 0), .relocations = {0, 2, 4}}},
                                          {"G", {.code = {0}}}});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(p.reads, 1);
}

// The largest module the format allows, at the end of the first 64 KiB: the
// bytes read at start-up hold all of it, and a file one byte shorter is cut off.
TEST(LoadModule, TheFileIsReadAsFarAsTheLastModuleReaches) {
    const Bytes module = module_bytes(with_relocations(5868, max_labels));
    constexpr std::uint16_t offset = 0xFFF0;
    Bytes file = directory_bytes({"F"}, {offset});
    file.resize(offset, 0x00);
    file.insert(file.end(), module.begin(), module.end());
    FakePlatform p;
    const RunResult r = run_file(p, file);
    EXPECT_EQ(r.status, 0) << without_banner(r.console).substr(0, 200);
    EXPECT_NE(r.console.find("\t;size 5868\n"), std::string::npos);

    file.pop_back();
    FakePlatform q;
    EXPECT_NE(run_file(q, file).console.find(shown(messages::file_cut_off, "T.CRL")), std::string::npos);
}

TEST(LoadModule, SizeLineIsDecimal) {
    FakePlatform p;
    const RunResult r = run_functions(p, {{"F", {.code = Bytes(300, 0)}}});
    EXPECT_NE(r.console.find("\tFUNCTION\tF\n\t;size 300\n"), std::string::npos);
}

// A record source whose seek numbered `failing` fails.
class FailingSeeks final : public RecordSource {
public:
    FailingSeeks(std::span<const std::uint8_t> bytes, int failing) : bytes_(bytes), failing_(failing) {}
    bool seek(std::uint32_t offset) override { return seeks_++ != failing_ && bytes_.seek(offset); }
    std::size_t read(std::span<std::uint8_t> record) override { return bytes_.read(record); }

private:
    ByteRecords bytes_;
    int failing_;
    int seeks_ = 0;
};

TEST(LoadModule, SeekErrorsOfTheSource) {
    // Seek 0 is the module, seek 1 its code.
    const Bytes module = module_bytes({.code = {0}});
    for (const auto& [failing, error] :
         {std::pair{0, LoadError::seek_to_module}, std::pair{1, LoadError::seek_to_code}}) {
        FailingSeeks source(module, failing);
        FunctionModule m;
        EXPECT_EQ(load_module(source, 0, m), error);
    }
}

TEST(LoadModule, TheInputIsClosedBeforeTheOutputIsOpenedOnce) {
    FakePlatform p;
    const RunResult r = run_functions(p, {{"A", {.code = {0}}}, {"B", {.code = {0}}}}, {"T", "OUT"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(p.most_open_files, 1);
    EXPECT_EQ(p.open_files, 0);
    EXPECT_EQ(p.output_opens, 1);
}

TEST(LoadModule, MoreThanEightyEightNeededFunctions) {
    std::vector<std::string> needed;
    for (int i = 0; i < 89; ++i) needed.push_back("FN" + std::to_string(i));
    Bytes code = with_jump_table(89, {0xCD, 0x0B, 0x01});  // CALL external 89 (3 * 89 = 010BH)
    const ModuleSpec m = {.needed = needed, .code = code, .relocations = {271}};
    EXPECT_EQ(listing_of(m), "\tCALL\tFN88\n");
}

TEST(LoadModule, NeededListLongerThanItsFirstRecords) {
    std::vector<std::string> needed;
    for (int i = 0; i < 100; ++i) needed.push_back("FUNCT" + std::to_string(100 + i));  // 8 characters
    const ModuleSpec m = {.needed = needed, .code = with_jump_table(100, {0xCD, 0x2C, 0x01}),
                          .relocations = {304}};
    FakePlatform p;
    const RunResult r = run_functions(p, {{"F", m}});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.console.find("\tEXTERNAL\tFUNCT199\n\tCALL\tFUNCT199\n\tENDFUNC\n"), std::string::npos);
}

TEST(LoadModule, DamagedNeededLists) {
    const Bytes nine = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I' | 0x80, 0, 1, 0, 0};
    const Bytes endless(20000, 'A' | 0x80);  // names of one letter without end
    for (const auto& [module, message] : {std::pair{nine, messages::needed_name_too_long},
                                          std::pair{endless, messages::needed_list_too_long}}) {
        FakePlatform p;
        Bytes file = directory_bytes({"F"}, {0x300});
        file.resize(0x300, 0);
        file.insert(file.end(), module.begin(), module.end());
        const RunResult r = run_file(p, file);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(without_banner(r.console), "\tFUNCTION\tF\n" + shown(message, "T.CRL"));
    }
}

TEST(LoadModule, ModuleCutOffByTheEndOfTheFileIsRefused) {
    // No list, length 4, then: one byte of code; all the code and half the
    // count; code and count but one of two entries; the module past the end.
    const std::vector<Bytes> cut = {{0x00, 0x04, 0x00, 0x76},
                                    {0x00, 0x01, 0x00, 0x76, 0x02},
                                    {0x00, 0x01, 0x00, 0x76, 0x02, 0x00, 0x00, 0x00, 0x00},
                                    {}};
    for (const Bytes& module : cut) {
        FakePlatform p;
        Bytes file = directory_bytes({"F"}, {0x300});
        file.resize(0x300, 0);
        file.insert(file.end(), module.begin(), module.end());
        const RunResult r = run_file(p, file);
        EXPECT_EQ(r.status, 1) << module.size();
        EXPECT_EQ(without_banner(r.console), "\tFUNCTION\tF\n" + shown(messages::file_cut_off, "T.CRL")) << module.size();
    }
    // Complete up to its last entry: decoded, whatever lies behind it.
    FakePlatform p;
    Bytes file = directory_bytes({"F"}, {0x300});
    file.resize(0x300, 0);
    file.insert(file.end(), {0x00, 0x01, 0x00, 0x76, 0x00, 0x00});
    EXPECT_EQ(run_file(p, file).status, 0);
}

TEST(LoadModule, RelocationOutsideTheCodeTakesZeroForBytesNotRead) {
    // Entries at 0FFFFH and 4000H point at bytes this load never read: target 0.
    const ModuleSpec m = {.code = {0x00, 0x21, 0x34, 0x12}, .relocations = {0xFFFF, 0x4000}};
    EXPECT_EQ(listing_of(m), "Z0000:\tNOP\n\tLD\tHL,01234H\n");
}

TEST(LoadModule, CodeShorterThanItsJumpTablePrintsNoInstruction) {
    const ModuleSpec m = {.needed = {"A", "B"}, .code = {0xC3, 0x00, 0x00, 0xC3}};
    EXPECT_EQ(listing_of(m), "");
}

}  // namespace
}  // namespace murke::test
