// Command-line parsing: options, origin, selection, output file, errors.
#include <gtest/gtest.h>

#include "driver/messages.hpp"
#include "support/shown.hpp"
#include "driver/options.hpp"
#include "support/run_helpers.hpp"

namespace murke::test {
namespace {

// Checks the command line at two levels: parse_hex and normalise_input_name are called directly,
// while options are judged by what a whole run does with them, through its status, its console
// text and the files it creates. platform_with_file supplies an input that lets a run succeed once
// its arguments are accepted. A platform keeps its console text from one run to the next, so a
// test that compares the text of a second run on it clears p.console first.
TEST(ParseHex, TakesTheLastFourDigitsAndCountsOtherCharactersAsZero) {
    EXPECT_EQ(parse_hex("8000"), 0x8000);
    EXPECT_EQ(parse_hex(""), 0);
    // G counts as the digit 0 and still takes a place: 1 * 16 + 0 = 10H.
    EXPECT_EQ(parse_hex("1G"), 0x0010);
    // The fifth digit pushes the leading 1 out of the 16 bits.
    EXPECT_EQ(parse_hex("12345"), 0x2345);
    EXPECT_EQ(parse_hex("fFaA"), 0xFFAA);
}

TEST(NormaliseInputName, UpperCasesTheLastThreeOfTheFileNameAndAppendsTheExtension) {
    // In "clib" the last three letters become LIB and the extension is appended; in "clib.crl" the
    // last three are the extension itself, which then already matches. A dot counts as one of the
    // three, so "prog.c" becomes "proG.C". Bytes beyond ASCII such as E9H stay as they are.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"clib.crl", "clib.CRL"}, {"clib", "cLIB.CRL"}, {"a.b", "A.B.CRL"},
        {"prog.c", "proG.C.CRL"}, {"ab", "AB.CRL"},     {"", ".CRL"},
        {"x.CRL", "x.CRL"},       {"dir/f\xE9", "dir/F\xE9.CRL"},
        // the folders of a path are left as typed
        {"lib/x", "lib/X.CRL"},   {"../x", "../X.CRL"},   {"./a.b", "./A.B.CRL"},
        {"d.crl/ab", "d.crl/AB.CRL"}, {"lib/", "lib/.CRL"},
    };
    for (const auto& [given, normalised] : cases) {
        // The name is changed in place, so the loop works on a copy and keeps the given form for
        // the failure text.
        std::string name = given;
        normalise_input_name(name);
        EXPECT_EQ(name, normalised) << given;
    }
}

// A file of one empty function, so that a run that gets past the options ends.
FakePlatform platform_with_file(const std::string& name = "T.CRL") {
    FakePlatform p;
    const Bytes file = build_crl({{"F", {}}});
    p.files[name] = std::string(file.begin(), file.end());
    return p;
}

// A command line that must be refused, with the complete console text expected, no banner
// included.
struct Refusal {
    std::vector<std::string> arguments;
    std::string message;
};

TEST(ParseOptions, RefusesWithMessageAndStatusOne) {
    const std::vector<Refusal> cases = {
        {{"-L", "T.CRL"}, shown(messages::first_argument_not_file)},
        {{"T", "-k", "-n"}, shown(messages::k_and_n)},
        {{"T", "-n", "-k"}, shown(messages::k_and_n)},
        {{"T", "-N", "-K"}, shown(messages::k_and_n)},
    };
    for (const Refusal& c : cases) {
        FakePlatform p = platform_with_file();
        const RunResult r = run_in_process(p, c.arguments);
        // The second argument labels a failure, so every case in the table needs at least two.
        EXPECT_EQ(r.status, 1) << c.arguments[1];
        EXPECT_EQ(r.console, c.message) << c.arguments[1];
    }
}

TEST(ParseOptions, KTwiceIsAccepted) {
    FakePlatform p = platform_with_file();
    // Only the mix of -k and -n is refused, not a repeated option.
    EXPECT_EQ(run_in_process(p, {"T", "-K", "-k"}).status, 0);
}

TEST(ParseOptions, SelectionIsCutToEightCharactersAndUpperCased) {
    FakePlatform p;
    const Bytes file = build_crl({{"ABCDEFGH", {.code = {0x00}}}, {"GETLINE", {.code = {0x76}}}});
    p.files["T.CRL"] = std::string(file.begin(), file.end());
    // The ten letters are cut to ABCDEFGH, the full length of a stored name, and so find the
    // function whose code is NOP.
    EXPECT_NE(without_banner(run_in_process(p, {"T", "--abcdefghij"}).console).find("\tNOP\n"), std::string::npos);
    p.console.clear();
    EXPECT_NE(without_banner(run_in_process(p, {"T", "--getline"}).console).find("\tHALT\n"), std::string::npos);
}

TEST(ParseOptions, DoubleDashAloneDisassemblesTheWholeFile) {
    FakePlatform p;
    const Bytes file = build_crl({{"A", {.code = {0x00}}}, {"B", {.code = {0x76}}}});
    p.files["T.CRL"] = std::string(file.begin(), file.end());
    const std::string text = without_banner(run_in_process(p, {"T", "--"}).console);
    EXPECT_EQ(text, "\tFUNCTION\tA\n\t;size 1\n\tNOP\n\tENDFUNC\n\n\tFUNCTION\tB\n\t;size 1\n\tHALT\n\tENDFUNC\n");
}

TEST(ParseOptions, OriginMovesTheRuntimeRoutines) {
    // CALL 804DH, followed by the word 012CH = 300. With origin 8000H the target is routine 4DH,
    // whose call takes that word as data, hence the DW line instead of two decoded instructions.
    const Bytes call_dei = {0xCD, 0x4D, 0x80, 0x2C, 0x01};
    EXPECT_EQ(listing_of(call_dei, {"-o8000"}), "\tCALL\t0804DH\t;LDEI\n\tDW\t300\n");
    // -O without digits gives origin 0, so the same routine is now found at 004DH.
    EXPECT_EQ(listing_of({0xCD, 0x4D, 0x00, 0x2C, 0x01}, {"-O"}), "\tCALL\t04DH\t;LDEI\n\tDW\t300\n");
}

TEST(ParseOptions, UnknownOptionsAreIgnoredAndNotTakenAsOutputName) {
    FakePlatform p = platform_with_file();
    // Whatever starts with a dash, even a lone one, is passed over in the search for the output
    // name; the first other argument is taken and later ones are ignored.
    const RunResult r = run_in_process(p, {"T", "-X", "-J", "-", "out1", "out2"});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(p.files.count("out1"));
    EXPECT_FALSE(p.files.count("out2"));
    EXPECT_FALSE(p.files.count("-"));
}

TEST(ParseOptions, ArgumentLongerThanItsFieldIsRefused) {
    FakePlatform p = platform_with_file();
    const std::string long_name(252, 'a');  // 256 characters with ".CRL"
    RunResult r = run_in_process(p, {long_name});
    EXPECT_EQ(r.status, 1);
    // The message shows the name after normalising: 249 + 3 + 4 = 256 characters, one more than is
    // accepted.
    EXPECT_EQ(r.console, shown(messages::argument_too_long,
                                                 std::string(249, 'a') + "AAA.CRL"));
    p.console.clear();
    r = run_in_process(p, {"T", std::string(256, 'o')});
    EXPECT_EQ(r.status, 1);
    // Only the start of the message is compared, since the expected text is built here without the
    // name.
    EXPECT_EQ(r.console.substr(0, 10), shown(messages::argument_too_long).substr(0, 10));
    EXPECT_FALSE(p.files.count(std::string(256, 'o')));
}

TEST(ParseOptions, NameOfExactlyTheFieldLengthIsAccepted) {
    // The name already ends in .CRL, so nothing is appended and it stays at 255.
    const std::string name = std::string(251, 'a') + ".CRL";  // 255 characters
    FakePlatform p = platform_with_file(name);
    EXPECT_EQ(run_in_process(p, {name}).status, 0);
}

}  // namespace
}  // namespace murke::test
