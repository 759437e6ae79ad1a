// Start-up: usage text, banner, memory reservation, input file errors.
#include <gtest/gtest.h>

#include <numeric>

#include "driver/messages.hpp"
#include "support/shown.hpp"
#include "driver/start_up.hpp"
#include "support/run_helpers.hpp"

namespace murke::test {
namespace {

// Checks what happens before and around the listing: usage text, banner, memory reservation and
// failures of the input file. The tests run the program in process on a FakePlatform with a
// one-function file, and provoke each failure by setting a field of the platform before the run.
// Comparing the whole console text also pins down the order of steps, since a message without a
// banner shows that the run stopped before printing one.
FakePlatform platform_with_one_function() {
    FakePlatform p;
    const Bytes file = build_crl({{"F", {.code = {0x00}}}});
    p.files["T.CRL"] = std::string(file.begin(), file.end());
    return p;
}

TEST(StartUp, NoArgumentPrintsTheUsageTextAndEndsWithStatusZero) {
    FakePlatform p;
    const RunResult r = run_in_process(p, {});
    EXPECT_EQ(r.status, 0);
    // The order counts: usage_complete belongs between pieces 12 and 13, and the credit ends the
    // text.
    const std::string expected =
        std::string(shown(messages::usage_1)) + std::string(shown(messages::usage_2)) + std::string(shown(messages::usage_3)) +
        std::string(shown(messages::usage_4)) + std::string(shown(messages::usage_5)) + std::string(shown(messages::usage_6)) +
        std::string(shown(messages::usage_7)) + std::string(shown(messages::usage_8)) + std::string(shown(messages::usage_9)) +
        std::string(shown(messages::usage_10)) + std::string(shown(messages::usage_11)) + std::string(shown(messages::usage_12)) +
        std::string(shown(messages::usage_complete)) + std::string(shown(messages::usage_13)) + std::string(shown(messages::credit));
    EXPECT_EQ(r.console, expected);
    // Piece 6 has no line feed of its own; piece 7 brings it.
    EXPECT_NE(r.console.find("\x83\x74\x83\x40\x83\x43\x83\x8B\x96\xBC\n\t-Oxxx"), std::string::npos);
    EXPECT_NE(r.console.find("ver 1.41\n\t\t\t(C) 2026 MURKE-x developers\n"), std::string::npos);
}

TEST(StartUp, BannerThenTheListingOnTheConsole) {
    FakePlatform p = platform_with_one_function();
    const RunResult r = run_in_process(p, {"T"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.console, std::string(shown(messages::banner)) + "\t\t\t(C) 2026 MURKE-x developers\n\n"
                             "\tFUNCTION\tF\n\t;size 1\n\tNOP\n\tENDFUNC\n");
}

// A reader that stopped reading holds the last write-out of the listing until
// Ctrl-C: the listing is cut short, so the run ends as stopped by Ctrl-C.
TEST(StartUp, InterruptWhileTheListingIsWrittenOutStopsAsCtrlC) {
    FakePlatform p = platform_with_one_function();
    p.interrupt_at_flush = true;
    const RunOutcome outcome = run_murke_to_end(p, std::vector<std::string>{"T"});
    EXPECT_TRUE(outcome.interrupted);
    // The status is 0 as after a complete run, so a caller has to look at the interrupted flag to
    // tell the two apart.
    EXPECT_EQ(outcome.status, 0);
    EXPECT_TRUE(p.err.ends_with(std::string(shown(messages::ctrl_c))));
}

TEST(StartUp, MissingInputIsReportedWithTheNormalisedName) {
    FakePlatform p;
    const RunResult r = run_in_process(p, {"clib"});
    EXPECT_EQ(r.status, 1);
    // Normalising keeps the first letter as typed, puts the rest in upper case and adds the
    // extension: "clib" becomes "cLIB.CRL".
    EXPECT_EQ(r.console, shown(messages::input_not_opened, "cLIB.CRL"));
}

TEST(StartUp, FailedCloseOfTheInputIsAnError) {
    FakePlatform p = platform_with_one_function();
    p.input_close_fails = true;
    const RunResult r = run_in_process(p, {"T"});
    EXPECT_EQ(r.status, 1);
    // Neither banner nor listing comes before the message, so the input is closed before anything
    // is printed.
    EXPECT_EQ(r.console, shown(messages::close_error));
}

// Bytes the fixed tables take, as the first run with unlimited memory asks.
std::size_t fixed_table_bytes() {
    FakePlatform p = platform_with_one_function();
    (void)run_in_process(p, {"T"});
    // The last reservation is the code buffer and is left out of the sum. This relies on the run
    // having reserved something, and on the buffer staying the last request.
    return std::accumulate(p.reservations.begin(), p.reservations.end() - 1, std::size_t{0});
}

TEST(ReserveTables, CodeBufferShrinksInStepsOfAThousand) {
    // With room for 9500 bytes the buffer is 9000: a 4868-byte function fits, 4869 does not.
    for (const auto& [length, fits] : {std::pair{4868, true}, std::pair{4869, false}}) {
        FakePlatform p;
        const Bytes file = build_crl({{"F", {.code = Bytes(static_cast<std::size_t>(length), 0)}}});
        p.files["T.CRL"] = std::string(file.begin(), file.end());
        // The table size is measured by a run on a platform of its own, so p's memory is still
        // untouched when its run starts.
        p.memory_left = fixed_table_bytes() + 9500;
        const RunResult r = run_in_process(p, {"T"});
        EXPECT_EQ(r.status, fits ? 0 : 1);
        // The message must be absent exactly when the function fits, hence the comparison of two
        // truth values.
        EXPECT_EQ(r.console.find(shown(messages::function_too_large)) == std::string::npos, fits) << length;
    }
}

TEST(ReserveTables, OutOfMemoryMessages) {
    FakePlatform p = platform_with_one_function();
    p.memory_left = 100;
    RunResult r = run_in_process(p, {"T"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.console, shown(messages::tables_not_reserved));

    // The console text adds up over runs on the same platform, so the first message has to go
    // before the second run.
    p.console.clear();
    // The tables fit, but 999 bytes are less than one step of a thousand, so no code buffer can be
    // had.
    p.memory_left = fixed_table_bytes() + 999;
    r = run_in_process(p, {"T"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.console, shown(messages::no_code_buffer));
}

}  // namespace
}  // namespace murke::test
