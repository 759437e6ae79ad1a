// SIGINT handler and the flag it sets.
#include "platform/interrupt_signal.hpp"

namespace murke {

namespace {

// Global because a signal handler can reach nothing else.
volatile sig_atomic_t interrupt_flag = 0;
volatile sig_atomic_t interrupt_seen = 0;

extern "C" void note_interrupt(int /*signal*/) {
    interrupt_flag = 1;
    interrupt_seen = 1;
}

}  // namespace

// A flag left by an earlier catcher in this process says nothing about this
// one. Without SA_RESTART a write blocked on a full pipe returns, so that the
// run can stop while its reader is being interrupted too.
InterruptCatcher::InterruptCatcher() : catcher_(SIGINT, note_interrupt) {
    interrupt_flag = 0;
    interrupt_seen = 0;
}

bool interrupt_pending() { return interrupt_flag != 0; }

bool take_interrupt() {
    if (interrupt_flag == 0) {
        return false;
    }
    interrupt_flag = 0;
    return true;
}

bool interrupt_arrived() { return interrupt_seen != 0; }

void end_by_interrupt() {
    signal(SIGINT, SIG_DFL);
    sigset_t interrupt_only;
    sigemptyset(&interrupt_only);
    sigaddset(&interrupt_only, SIGINT);
    pthread_sigmask(SIG_UNBLOCK, &interrupt_only, nullptr);
    raise(SIGINT);
}

}  // namespace murke
