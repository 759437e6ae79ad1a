// Ctrl-S and Ctrl-C between instructions.
#include <gtest/gtest.h>

#include "driver/console_control.hpp"
#include "driver/messages.hpp"
#include "support/shown.hpp"
#include "support/run_helpers.hpp"

namespace murke::test {
namespace {

constexpr int s = ctrl_s;
constexpr int c = ctrl_c;

FakePlatform platform_with_nops(std::size_t count) {
    FakePlatform p;
    const Bytes file = build_crl({{"F", {.code = Bytes(count, 0x00)}}});
    p.files["T.CRL"] = std::string(file.begin(), file.end());
    return p;
}

std::string nops(std::size_t n) {
    std::string text;
    for (std::size_t i = 0; i < n; ++i) text += "\tNOP\n";
    return text;
}

const std::string stopped = "^C \xB6\xDE \xB5\xBB\xDA\xC0\xB6\xD7 \xD4\xD2\xD9\xC8\xA1\a\n";

TEST(ConsoleControl, CtrlCStopsTheConsoleListingBetweenInstructions) {
    FakePlatform p = platform_with_nops(5);
    p.keys = {'x', 'y', c};
    const RunResult r = run_in_process(p, {"T"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(without_banner(r.console), "\tFUNCTION\tF\n\t;size 5\n" + nops(2) + stopped);
    EXPECT_EQ(std::string(shown(messages::ctrl_c)), stopped);
}

TEST(ConsoleControl, CtrlCToFileKeepsTheLinesAndWritesTheEndMark) {
    FakePlatform p = platform_with_nops(5);
    p.keys = {s, s, c};  // Ctrl-S is consumed without a pause
    const RunResult r = run_in_process(p, {"T", "OUT", "-g"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(p.files["OUT"], "\tFUNCTION\tF\r\n\t;size 5\r\n\tNOP\r\n\tNOP\r\n\x1A");
    EXPECT_EQ(p.waits, 0);
}

TEST(ConsoleControl, InterruptSignalActsAsCtrlC) {
    FakePlatform p = platform_with_nops(5);
    p.keys = {0, FakePlatform::interrupt};
    const RunResult r = run_in_process(p, {"T", "OUT", "-g"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.console.find(stopped), std::string::npos);
    EXPECT_EQ(p.files["OUT"].back(), '\x1A');
}

struct PauseCase {
    std::deque<int> keys;
    std::size_t nops_before_stop;  // NOP lines printed before the run stops
};

TEST(ConsoleControl, PauseRules) {
    const std::vector<PauseCase> cases = {
        // Pause, any key, then Ctrl-S resumes; a later Ctrl-C stops.
        {{s, 'a', s, c}, 1},
        // A held Ctrl-S (repeats) keeps the pause; a Ctrl-C in the pause stops.
        {{s, s, s, 'b', c, s, 0, c}, 0},
        // Ctrl-Q resumes like Ctrl-S.
        {{s, 'a', ctrl_q, 0, c}, 2},
        // An interrupt signal during the pause stops.
        {{s, 'a', FakePlatform::interrupt, s}, 0},
        // The key that resumes is not itself a stop.
        {{s, 0, s, 0, 0, c}, 3},
    };
    for (const PauseCase& pc : cases) {
        FakePlatform p = platform_with_nops(8);
        p.keys = pc.keys;
        const RunResult r = run_in_process(p, {"T"});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(without_banner(r.console), "\tFUNCTION\tF\n\t;size 8\n" + nops(pc.nops_before_stop) + stopped)
            << pc.nops_before_stop;
    }
}

TEST(ConsoleControl, PauseWaitsForTheKeyboardInsteadOfSpinning) {
    FakePlatform p = platform_with_nops(2);
    p.keys = {s, 0, 0, s};
    (void)run_in_process(p, {"T"});
    EXPECT_GE(p.waits, 1);
}

}  // namespace
}  // namespace murke::test
