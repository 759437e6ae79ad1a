// Standard output as it really is: closed, the input file, a full disk, a
// terminal that a file's names must not drive; links that lead to object files.
#include <gtest/gtest.h>

#include "driver/messages.hpp"
#include "driver/start_up.hpp"
#include "support/run_helpers.hpp"
#include "support/shown.hpp"

namespace murke::test {
namespace {

// Runs the program against a fake platform whose standard output, links, keys and failure points
// are set beforehand, then checks the status, the text of each stream and the files left behind.
// platform_with turns name and module pairs into an object file and stores it as T.CRL, so each
// test only has to change the platform fields it is about. Those changes must come before the run.
// Most tests pair the refused case with a neighbour that must still succeed, such as the same
// standard output with the listing sent into a file.
FakePlatform platform_with(const std::vector<std::pair<std::string, ModuleSpec>>& functions) {
    FakePlatform p;
    std::vector<FunctionSpec> specs;
    for (const auto& [name, module] : functions) specs.push_back({name, module});
    const Bytes file = build_crl(specs);
    p.files["T.CRL"] = std::string(file.begin(), file.end());
    return p;
}

FakePlatform platform_with_one_function() { return platform_with({{"F", {.code = {0x00}}}}); }

TEST(ClosedStandardOutput, FailsEveryRunThatWouldWriteThereAndNoOther) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"T"}, {"T", "-L"}, {"--help"}, {"-V"}}) {
        FakePlatform p = platform_with_one_function();
        p.facts.closed = true;
        const RunResult r = run_in_process(p, arguments);
        // The console text is compared whole, without without_banner, so a banner printed ahead of
        // the refusal would fail the test.
        EXPECT_EQ(r.status, 1) << arguments[0];
        EXPECT_EQ(r.console, shown(messages::console_closed)) << arguments[0];
    }
    FakePlatform p = platform_with_one_function();
    p.facts.closed = true;
    EXPECT_EQ(run_in_process(p, {"T", "OUT.ASM"}).status, 0) << "a listing into a file needs no standard output";
    EXPECT_NE(p.files["OUT.ASM"].find("NOP"), std::string::npos);
}

TEST(StandardOutputIntoTheInput, IsRefusedBeforeAnythingIsWritten) {
    FakePlatform p = platform_with_one_function();
    // Standard output gets the identity of the input file. The argument "t" names that file only
    // after it has been normalised to T.CRL, which is also the name the message must show.
    p.facts.regular_file = p.identity_of("T.CRL");
    const std::string before = p.files["T.CRL"];
    const RunResult r = run_in_process(p, {"t"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.console, shown(messages::output_is_input, "T.CRL"));
    // The refusal is in the console text but not in p.out, so it must not go to standard output,
    // which here is the input itself.
    EXPECT_EQ(p.out, "");

    FakePlatform q = platform_with_one_function();
    q.facts.regular_file = q.identity_of("T.CRL");
    EXPECT_EQ(run_in_process(q, {"T", "OUT.ASM"}).status, 0) << "standard output takes nothing then";
}

TEST(StandardOutputFailure, FullDiskIsReportedAndAGoneReaderIsNot) {
    for (const ConsoleFailure cause : {ConsoleFailure::disk_full, ConsoleFailure::gone}) {
        // 400 lines of "\tNOP\n" make 2000 characters, far beyond the 10 set as console_left, so
        // the output fails while the listing is under way.
        FakePlatform p = platform_with({{"F", {.code = Bytes(400, 0x00)}}});
        p.console_left = 10;
        p.failure_cause = cause;
        const RunResult r = run_in_process(p, {"T"});
        EXPECT_EQ(r.status, 1);
        // Both causes end with status 1; only the full disk leaves a message besides the banner.
        EXPECT_EQ(without_banner(p.err), cause == ConsoleFailure::disk_full ? shown(messages::disk_full) : "");
    }
    // The last text fails only when it is written out at the end.
    FakePlatform p = platform_with_one_function();
    p.failure_cause = ConsoleFailure::disk_full;
    // No write fails here before the flush, so a run that ignored the result of the flush would
    // wrongly end with status 0.
    p.console_failed_at_flush = true;
    EXPECT_EQ(run_in_process(p, {"T"}).status, 1);
    EXPECT_EQ(without_banner(p.err), shown(messages::disk_full));
}

TEST(OutputLink, LeadingToAnObjectFileIsRefused) {
    // A link to an existing object file, a dangling one, and a chain of two.
    for (const std::map<std::string, std::string>& links :
         {std::map<std::string, std::string>{{"out.txt", "OTHER.CRL"}},
          {{"out.txt", "dir/new.crl"}},
          {{"out.txt", "mid"}, {"mid", "X.Crl"}}}) {
        // The link is judged by the name at the end of its chain, whether or not that file exists,
        // and the case of the extension does not matter: X.Crl is refused as well.
        FakePlatform p = platform_with_one_function();
        p.files["OTHER.CRL"] = "object";
        p.links = links;
        const RunResult r = run_in_process(p, {"T", "out.txt"});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.console, shown(messages::output_is_crl, "out.txt"));
        // The old content shows that the target was not overwritten, and the count below that no
        // file was made under the link's own name.
        EXPECT_EQ(p.files["OTHER.CRL"], "object");
        EXPECT_EQ(p.files.count("out.txt"), 0U);
    }
    FakePlatform p = platform_with_one_function();
    // A dangling link is no reason for refusal in itself; this one leads to a name without the
    // object file extension and is followed.
    p.links = {{"out.txt", "listing.asm"}};
    EXPECT_EQ(run_in_process(p, {"T", "out.txt"}).status, 0);
}

TEST(OutputFifo, InterruptWhileItWaitsForItsReaderStopsInOrder) {
    FakePlatform p = platform_with_one_function();
    // With no output open allowed, the run stays waiting until the interrupt in the key queue
    // reaches it. run_murke_to_end is used because its outcome tells an interrupted end from
    // others.
    p.output_opens_allowed = 0;
    p.keys = {FakePlatform::interrupt};
    const RunOutcome end = run_murke_to_end(p, std::vector<std::string>{"T", "FIFO"});
    EXPECT_TRUE(end.interrupted);
    EXPECT_EQ(p.err, shown(messages::ctrl_c));
}

// A name holding ESC [ 2 J (clear the screen) and the other controls.
const std::string hostile = "A\x1b[2J\x7f";
// ESC and 7FH become one question mark each, while the printable "[2J" stays, so the name keeps
// its six characters.
const std::string defused = "A?[2J?";

TEST(NamesOnATerminal, ShowControlCharactersAsQuestionMarks) {
    // The jump table takes 6 bytes, so the CALL stands at 6 and its operand at 7, the relocated
    // place. Its target 0003H is the slot of the first needed function, which brings the name into
    // a third line, after FUNCTION and EXTERNAL.
    const ModuleSpec caller{.needed = {hostile}, .code = with_jump_table(1, {0xCD, 0x03, 0x00}), .relocations = {7}};
    for (const bool terminal : {true, false}) {
        FakePlatform p = platform_with({{hostile, caller}});
        p.facts.terminal = terminal;
        run_in_process(p, {"T"});
        const std::string name = terminal ? defused : hostile;
        EXPECT_NE(p.out.find("\tFUNCTION\t" + name + "\n"), std::string::npos) << terminal;
        EXPECT_NE(p.out.find("\tEXTERNAL\t" + name + "\n"), std::string::npos) << terminal;
        EXPECT_NE(p.out.find("\tCALL\t" + name + "\n"), std::string::npos) << terminal;

        FakePlatform q = platform_with({{hostile, caller}});
        q.facts.terminal = terminal;
        run_in_process(q, {"T", "-L"});
        EXPECT_NE(q.out.find("\n" + name + "\t"), std::string::npos) << terminal;
    }
    // A listing into a file keeps the bytes; the progress text follows standard error.
    FakePlatform p = platform_with({{hostile, {}}});
    // Both streams are terminals here, yet the file must get the raw bytes: the replacement
    // depends on where a text goes, not on the name.
    p.facts.terminal = true;
    p.stderr_terminal = true;
    run_in_process(p, {"T", "OUT.ASM"});
    EXPECT_NE(p.files["OUT.ASM"].find("\tFUNCTION\t" + hostile + "\r\n"), std::string::npos);
    EXPECT_NE(p.err.find("\t[" + defused + "]creating"), std::string::npos);
}

TEST(FunctionListOnATerminal, BreaksTheLineBehindEveryFifthName) {
    std::vector<std::pair<std::string, ModuleSpec>> functions;
    // LONGNAME has eight characters and gets one tab, the shorter names two, so each name fills 16
    // columns and five fill a line of 80.
    for (const std::string name : {"A", "B", "C", "D", "LONGNAME", "F", "G", "H", "I", "J"}) functions.push_back({name, {}});
    const std::string names = "A\t\tB\t\tC\t\tD\t\tLONGNAME\t";
    const std::string more = "F\t\tG\t\tH\t\tI\t\tJ\t\t";
    for (const bool terminal : {true, false}) {
        FakePlatform p = platform_with(functions);
        p.facts.terminal = terminal;
        EXPECT_EQ(run_in_process(p, {"T", "-L"}).status, 0);
        // Ten names also cover the end of a full row: behind the tenth stands only the newline
        // that precedes the count, not a second one for the row.
        EXPECT_EQ(p.out, "\tT.CRL\n\n" + names + (terminal ? "\n" : "") + more + "\n\t10 FUNCTION\n") << terminal;
    }
}

}  // namespace
}  // namespace murke::test
