// Ctrl-C and Ctrl-Break turned into a flag that the run's console check reads.
#pragma once

#include <windows.h>

namespace murke {

// Catches Ctrl-C and Ctrl-Break (SetConsoleCtrlHandler) while it lives: each
// sets the interrupt flag and the event of `interrupt_event`, which ends a
// wait for a key or for a write to a pipe. A closing console (or a logoff or
// shutdown) gives the console input mode back before the process is ended.
// One instance at a time.
class InterruptCatcher {
public:
    InterruptCatcher();
    ~InterruptCatcher();
    InterruptCatcher(const InterruptCatcher&) = delete;
    InterruptCatcher& operator=(const InterruptCatcher&) = delete;
};

// Whether an interrupt arrived since the last `take_interrupt`, without clearing it.
bool interrupt_pending();
// Whether an interrupt arrived since the last call; clears it.
bool take_interrupt();
// Set while an interrupt is pending, for waits that an interrupt ends.
HANDLE interrupt_event();

}  // namespace murke
