// The console control handler, the flag and event it sets, and the write it cancels.
#include "platform/windows/console_interrupt.hpp"

#include <atomic>

#include "platform/windows/console_keys.hpp"

namespace murke {

namespace {

// Global because the control handler, which runs in a thread of its own, can
// reach nothing else.
std::atomic<bool> interrupt_flag{false};
std::atomic<bool> writing{false};
HANDLE event = nullptr;
HANDLE run_thread = nullptr;

// The write may begin just after the flag was set: the cancel is tried again
// for a moment while the thread is still inside a write.
void cancel_blocked_write() {
    for (int tries = 0; tries < 50 && writing; ++tries) {
        if (CancelSynchronousIo(run_thread)) return;
        Sleep(10);
    }
}

BOOL WINAPI on_control(DWORD control) {
    switch (control) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
            interrupt_flag = true;
            SetEvent(event);
            cancel_blocked_write();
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
    DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &run_thread, 0, FALSE,
                    DUPLICATE_SAME_ACCESS);
    SetConsoleCtrlHandler(on_control, TRUE);
}

InterruptCatcher::~InterruptCatcher() {
    SetConsoleCtrlHandler(on_control, FALSE);
    CloseHandle(run_thread);
    CloseHandle(event);
    run_thread = nullptr;
    event = nullptr;
}

bool interrupt_pending() { return interrupt_flag; }

bool take_interrupt() {
    if (!interrupt_flag.exchange(false)) return false;
    ResetEvent(event);
    return true;
}

HANDLE interrupt_event() { return event; }

CancellableWrite::CancellableWrite() { writing = true; }
CancellableWrite::~CancellableWrite() { writing = false; }

}  // namespace murke
