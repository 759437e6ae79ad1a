// Raw keys from the console for the life of a run, its input mode given back at every end.
#pragma once

#include <windows.h>

namespace murke {

inline constexpr ULONGLONG key_check_interval_ms = 10;

// When standard input and standard output are both consoles, turns line
// input and echo off and keeps processed input on, so that Ctrl-C and
// Ctrl-Break stay signals (console_interrupt.hpp) while Ctrl-S and Ctrl-Q
// arrive as plain keys. The saved mode comes back at the end of this object,
// and through `give_back_console_input` when the console closes. One
// instance at a time.
class RawConsoleInput {
public:
    RawConsoleInput();
    ~RawConsoleInput();
    RawConsoleInput(const RawConsoleInput&) = delete;
    RawConsoleInput& operator=(const RawConsoleInput&) = delete;

    // The console input handle while keys are read from it, else nullptr.
    HANDLE keys() const { return keys_; }

    // The key typed since the last call, without waiting; 0 when none waits.
    // Other console events (mouse, focus, key releases) are taken and passed
    // over. While no key comes the console is asked at most once in
    // `key_check_interval_ms`: each question is a round trip to the console
    // host, and the run asks before every instruction.
    int read_key();

private:
    HANDLE keys_ = nullptr;
    ULONGLONG last_empty_check_ = 0;
};

// Puts the saved input mode back; safe from the console's control handler
// thread, and a second call does nothing.
void give_back_console_input();

}  // namespace murke
