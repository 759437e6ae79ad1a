// SIGINT handler and the flag it sets.
#include "platform/interrupt_signal.hpp"

namespace murke {

namespace {

// Global because a signal handler can reach nothing else.
volatile sig_atomic_t interrupt_flag = 0;

extern "C" void note_interrupt(int /*signal*/) { interrupt_flag = 1; }

}  // namespace

InterruptCatcher::InterruptCatcher() {
    interrupt_flag = 0;
    if (sigaction(SIGINT, nullptr, &previous_) != 0 || previous_.sa_handler == SIG_IGN) {
        return;
    }
    struct sigaction catcher{};
    catcher.sa_handler = note_interrupt;
    sigemptyset(&catcher.sa_mask);
    catcher.sa_flags = SA_RESTART;
    installed_ = sigaction(SIGINT, &catcher, nullptr) == 0;
}

InterruptCatcher::~InterruptCatcher() {
    if (installed_) {
        sigaction(SIGINT, &previous_, nullptr);
    }
}

bool interrupt_pending() { return interrupt_flag != 0; }

bool take_interrupt() {
    if (interrupt_flag == 0) {
        return false;
    }
    interrupt_flag = 0;
    return true;
}

}  // namespace murke
