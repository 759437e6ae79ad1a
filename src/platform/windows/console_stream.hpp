// A standard output or error stream: characters to a console, bytes elsewhere.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace murke {

// One buffered standard stream. On a console its bytes, read in
// `code_page`, are written as characters (WriteConsoleW), so that a console
// of any code page shows them; else they are written as they are, each line
// feed as carriage return and line feed when `line_ends` says so. `failed`
// stays set after a failed write, `error` the Win32 error of that write. A write to a pipe that an interrupt breaks
// into is left behind, and the stream takes nothing more (`abandoned`): the
// run is stopping, and no later write may block on that pipe again. A
// stream without a handle takes everything.
struct ConsoleStream {
    ConsoleStream(DWORD standard_handle, unsigned code_page, bool crlf_when_redirected);

    HANDLE handle;
    bool console;
    bool pipe;
    unsigned code_page;
    bool line_ends;
    std::string pending;
    bool failed = false;
    DWORD error = NO_ERROR;
    bool abandoned = false;
};

// Whether `handle` stands for a handle at all (GetStdHandle answers null or
// INVALID_HANDLE_VALUE for none).
bool usable(HANDLE handle);
bool is_console(HANDLE handle);
// Whether `handle` is missing or no longer open (a handle value the process
// was given closed).
bool handle_closed(HANDLE handle);

// Adds `bytes`, writing out first when the buffer would overflow.
void stream_append(ConsoleStream& stream, std::string_view bytes);
// Writes out the buffer; on a console a character cut at its end waits for the rest.
void stream_write_out(ConsoleStream& stream);

}  // namespace murke
