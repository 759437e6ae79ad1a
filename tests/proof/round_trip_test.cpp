// The listings re-assembled by pasmo give back every function's code:
// generated functions covering every opcode family and string form, and
// every function of the real CRL corpus.
#include <gtest/gtest.h>

#include <iostream>
#include <map>

#include "proof/external_tool.hpp"
#include "proof/generated_functions.hpp"
#include "proof/reassembly.hpp"
#include "support/corpus.hpp"
#include "support/run_helpers.hpp"
#include "support/temp_dir.hpp"

namespace murke::test {
namespace {

// Runs murke in process on a CRL file, splits the console listing into functions, has pasmo
// assemble each one and compares the bytes with the code read straight from the file.
// round_trip_file does this for one file and one option set and adds the outcome to a Tally. The
// tests judge the Tally afterwards, so one function that fails its round trip does not hide the
// rest. Generated files must need no listed exception, the fixtures must need exactly their own,
// and corpus files may need some, which are printed.
struct Tally {
    std::size_t functions = 0;
    std::map<std::string, std::vector<Exception>> excepted;  // function -> the cases it needed
    std::vector<std::string> failures;
};

// Disassembles `file` with `options` and round-trips each of its functions.
void round_trip_file(const std::string& label, const Bytes& file, const std::vector<std::string>& options,
                     const std::string& pasmo, const TempDir& dir, Tally& tally) {
    // An ASSERT here leaves only this helper: the calling test goes on with its next file, and the
    // functions not reached are missing from the tally.
    const auto functions = read_crl(file);
    ASSERT_TRUE(functions.has_value()) << label << " is not a well-formed CRL file";
    FakePlatform platform;
    platform.files["T.CRL"] = std::string(file.begin(), file.end());
    std::vector<std::string> arguments = {"T.CRL"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    const RunResult run = run_in_process(platform, arguments);
    ASSERT_EQ(run.status, 0) << label;
    const std::vector<FunctionListing> listings = split_listing(without_banner(run.console));
    ASSERT_EQ(listings.size(), functions->size()) << label;
    std::string shown_options;
    for (const std::string& o : options) shown_options += " " + o;
    for (std::size_t i = 0; i < listings.size(); ++i) {
        // Listings and functions are paired by position, so a differing order must stop the loop
        // before code is compared with another function's listing.
        ASSERT_EQ(listings[i].name, (*functions)[i].name) << label;
        const RoundTrip r = round_trip((*functions)[i], listings[i], pasmo, dir.path());
        const std::string where = label + shown_options + " " + listings[i].name;
        ++tally.functions;
        if (!r.ok) tally.failures.push_back(label + shown_options + ": " + r.report);
        // The key holds label, options and name, as in "X -I COPY", so the same function under two
        // option sets gets two entries. Empty lists are never stored, which lets the tests call
        // front() on an entry.
        if (!r.exceptions.empty()) tally.excepted[where] = r.exceptions;
    }
}

const std::vector<std::vector<std::string>> option_sets = {{}, {"-I"}, {"-N"}, {"-K"}, {"-O0"}};

// A round trip that succeeds only through a rewrite still fails here.
TEST(RoundTrip, GeneratedFunctionsReassembleAsTheListingStands) {
    MURKE_REQUIRE_TOOL(pasmo, "pasmo");
    TempDir dir;
    Tally tally;
    for (const GeneratedFile& g : generated_files()) {
        for (const auto& options : option_sets) round_trip_file(g.name, g.file, options, pasmo, dir, tally);
    }
    for (const std::string& failure : tally.failures) ADD_FAILURE() << failure;
    for (const auto& [function, cases] : tally.excepted) {
        ADD_FAILURE() << function << " needed a listed exception: "
                      << listed_exceptions[static_cast<std::size_t>(cases.front())].reason;
    }
    std::cout << "round-tripped " << tally.functions << " generated functions\n";
    // Each function counts once per option set, so 40 functions under the five sets give 200, one
    // too few.
    EXPECT_GT(tally.functions, 200u);
}

TEST(RoundTrip, EachListedExceptionIsNeededWhereItIsUsed) {
    MURKE_REQUIRE_TOOL(pasmo, "pasmo");
    const std::vector<std::pair<GeneratedFile, Exception>> fixtures = {
        {reserved_name_file(), Exception::reserved_name},
        {target_below_zero_file(), Exception::target_below_zero},
        {leading_quote_file(), Exception::leading_quote},
    };
    TempDir dir;
    for (const auto& [fixture, exception] : fixtures) {
        // A new Tally per fixture keeps the size comparison below to this fixture's functions.
        Tally tally;
        round_trip_file(fixture.name, fixture.file, {}, pasmo, dir, tally);
        // The message is evaluated only when the expectation fails, so front() is not reached on
        // an empty list.
        EXPECT_TRUE(tally.failures.empty()) << fixture.name << ": " << tally.failures.front();
        // Every function of the fixture fails as it stands and passes with this one rewrite.
        EXPECT_EQ(tally.excepted.size(), tally.functions) << fixture.name;
        for (const auto& [function, cases] : tally.excepted) {
            EXPECT_EQ(cases, std::vector<Exception>{exception}) << function;
        }
    }
}

TEST(RoundTrip, EveryFunctionOfTheCorpus) {
    const std::vector<std::string> files = corpus_files();
    if (files.empty()) GTEST_SKIP() << corpus_skip_reason();
    MURKE_REQUIRE_TOOL(pasmo, "pasmo");
    TempDir dir;
    Tally tally;
    for (const std::string& path : files) {
        const std::string contents = read_file(path);
        // Without a slash, find_last_of gives npos, and npos + 1 wraps to 0, which keeps the whole
        // path.
        const std::string name = path.substr(path.find_last_of('/') + 1);
        round_trip_file(name, Bytes(contents.begin(), contents.end()), {}, pasmo, dir, tally);
    }
    for (const std::string& failure : tally.failures) ADD_FAILURE() << failure;
    std::cout << "round-tripped " << tally.functions << " functions of " << files.size() << " corpus files\n";
    for (const auto& [function, cases] : tally.excepted) {
        for (const Exception e : cases) {
            // The enumerator's value is the index, so listed_exceptions must stay in the order of
            // Exception.
            std::cout << "  " << function << " needed: " << listed_exceptions[static_cast<std::size_t>(e)].reason << "\n";
        }
    }
    EXPECT_GT(tally.functions, 400u);
}

}  // namespace
}  // namespace murke::test
