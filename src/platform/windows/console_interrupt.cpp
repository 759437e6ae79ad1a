// The console control handler, and the flag and event it sets.
#include "platform/windows/console_interrupt.hpp"

#include <atomic>

#include "platform/windows/console_keys.hpp"

namespace murke {

namespace {

// Global because the control handler, which runs in a thread of its own, can
// reach nothing else.
std::atomic<bool> interrupt_flag{false};
HANDLE event = nullptr;

BOOL WINAPI on_control(DWORD control) {
    switch (control) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
            interrupt_flag = true;
            SetEvent(event);
            return TRUE;
        default:
            // The console is closing, or the user logs off: the process ends
            // when this returns, and takes the default handling.
            give_back_console_input();
            return FALSE;
    }
}

}  // namespace

InterruptCatcher::InterruptCatcher() {
    interrupt_flag = false;
    event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    SetConsoleCtrlHandler(on_control, TRUE);
}

InterruptCatcher::~InterruptCatcher() {
    SetConsoleCtrlHandler(on_control, FALSE);
    CloseHandle(event);
    event = nullptr;
}

bool interrupt_pending() { return interrupt_flag; }

bool take_interrupt() {
    if (!interrupt_flag.exchange(false)) return false;
    ResetEvent(event);
    return true;
}

HANDLE interrupt_event() { return event; }

}  // namespace murke
