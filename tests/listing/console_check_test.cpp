// The lines of a function reach the sink in large pieces while the console
// check has nothing to do, and all of them before every check that does; an
// idle answer is asked for again only once text has gone on.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "listing/decode_function.hpp"
#include "support/decoded_code.hpp"

namespace murke::test {
namespace {

class CountingSink final : public TextSink {
public:
    std::string text;
    int pieces = 0;
    void emit(std::string_view t) override {
        text += t;
        ++pieces;
    }
    void emit_char(char c) override { emit(std::string_view(&c, 1)); }
};

// Idle or not at each question, by a script (idle once it has run out); at
// every check it takes note of the text the sink holds, and it answers stop
// at the check numbered `stop_at_check`.
class ScriptedCheck final : public ConsoleCheck {
public:
    ScriptedCheck(const CountingSink& sink, std::deque<bool> idle, int stop_at_check = -1)
        : sink_(sink), idle_(std::move(idle)), stop_at_check_(stop_at_check) {}
    std::vector<std::string> seen;
    int questions = 0;
    bool idle() override {
        ++questions;
        if (idle_.empty()) return true;
        const bool answer = idle_.front();
        idle_.pop_front();
        return answer;
    }
    Flow check() override {
        seen.push_back(sink_.text);
        return static_cast<int>(seen.size()) == stop_at_check_ ? Flow::stop : Flow::go_on;
    }

private:
    const CountingSink& sink_;
    std::deque<bool> idle_;
    int stop_at_check_;
};

std::string nops(std::size_t n) {
    std::string text;
    for (std::size_t i = 0; i < n; ++i) text += "\tNOP\n";
    return text;
}

FunctionEnd list(const DecodedCode& code, CountingSink& sink, ConsoleCheck* check) {
    return decode_function(code.module, code.labels, {}, sink, check);
}

TEST(ConsoleCheck, EveryCheckThatHasWorkFindsTheLinesBeforeItWritten) {
    const DecodedCode code(Bytes(5, 0x00));
    CountingSink sink;
    ScriptedCheck check(sink, {false, false, true, false});
    EXPECT_EQ(list(code, sink, &check), FunctionEnd::finished);
    EXPECT_EQ(check.seen, (std::vector<std::string>{"", nops(1)}));
    EXPECT_EQ(check.questions, 3) << "the idle answer before NOP 3 holds to the end";
    EXPECT_EQ(sink.text, nops(5) + "\tENDFUNC\n");

    // A stop: the lines before it are all there, and nothing after them.
    CountingSink stopped;
    ScriptedCheck stopping(stopped, {false, false, false}, 3);
    EXPECT_EQ(list(code, stopped, &stopping), FunctionEnd::stopped);
    EXPECT_EQ(stopped.text, nops(2));
}

TEST(ConsoleCheck, AnIdleAnswerHoldsUntilTextGoesOn) {
    const DecodedCode code(Bytes(3000, 0x00));
    CountingSink sink;
    ScriptedCheck check(sink, {true, false});
    EXPECT_EQ(list(code, sink, &check), FunctionEnd::finished);
    // Asked at the first NOP, then after the first block went on: that check
    // finds the whole lines of the block and the one behind it.
    ASSERT_EQ(check.seen.size(), 1u);
    const std::string& first = check.seen[0];
    EXPECT_GT(first.size(), 4096u - 128u);
    EXPECT_EQ(first, nops(first.size() / 5));
    EXPECT_LE(check.questions, 6) << "once a block, not once an instruction";
    EXPECT_EQ(sink.text, nops(3000) + "\tENDFUNC\n");
}

TEST(ConsoleCheck, AnIdleConsoleGetsTheTextInLargePieces) {
    const DecodedCode code(Bytes(3000, 0x00));
    CountingSink sink;
    ScriptedCheck check(sink, {});
    EXPECT_EQ(list(code, sink, &check), FunctionEnd::finished);
    EXPECT_EQ(sink.text, nops(3000) + "\tENDFUNC\n");
    EXPECT_LE(sink.pieces, 4) << "15009 bytes in blocks of 4 KiB";
    EXPECT_TRUE(check.seen.empty());
}

}  // namespace
}  // namespace murke::test
