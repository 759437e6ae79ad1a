// SetConsoleMode on standard input, and key events read with ReadConsoleInputW.
#include "platform/windows/console_keys.hpp"

#include <atomic>

namespace murke {

namespace {

// Global because the console's control handler can reach nothing else: the
// input handle while its mode is changed, and the mode to give back.
std::atomic<HANDLE> changed_input{nullptr};
DWORD saved_mode = 0;

bool is_console(HANDLE handle, DWORD& mode) {
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

}  // namespace

RawConsoleInput::RawConsoleInput() {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD input_mode = 0;
    DWORD output_mode = 0;
    if (!is_console(input, input_mode) || !is_console(GetStdHandle(STD_OUTPUT_HANDLE), output_mode)) return;
    const DWORD raw = (input_mode & ~static_cast<DWORD>(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT)) | ENABLE_PROCESSED_INPUT;
    saved_mode = input_mode;
    if (!SetConsoleMode(input, raw)) return;
    changed_input = input;
    keys_ = input;
}

RawConsoleInput::~RawConsoleInput() { give_back_console_input(); }

void give_back_console_input() {
    const HANDLE input = changed_input.exchange(nullptr);
    if (input != nullptr) SetConsoleMode(input, saved_mode);
}

int RawConsoleInput::read_key() {
    const ULONGLONG now = GetTickCount64();
    if (keys_ == nullptr || now - last_empty_check_ < key_check_interval_ms) return 0;
    for (;;) {
        DWORD waiting = 0;
        INPUT_RECORD record{};
        DWORD read = 0;
        if (!GetNumberOfConsoleInputEvents(keys_, &waiting) || waiting == 0 ||
            !ReadConsoleInputW(keys_, &record, 1, &read) || read == 0) {
            last_empty_check_ = now;
            return 0;
        }
        if (record.EventType != KEY_EVENT || !record.Event.KeyEvent.bKeyDown) continue;
        const wchar_t key = record.Event.KeyEvent.uChar.UnicodeChar;
        if (key != 0) return key;
    }
}

}  // namespace murke
