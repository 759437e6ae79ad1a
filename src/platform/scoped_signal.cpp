/*
 * Constructors save a signal's action or the thread's mask before changing it and destructors put
 * it back, so nested objects must end in reverse order.
 */
#include "platform/scoped_signal.hpp"

namespace murke {

ScopedSignal::ScopedSignal(int signal, void (*handler)(int), int flags, std::initializer_list<int> blocked)
    : signal_(signal) {
    // With a null action this call only reads; returning here leaves installed_ false, so the
    // destructor changes nothing.
    if (sigaction(signal, nullptr, &previous_) != 0 || previous_.sa_handler == SIG_IGN) return;
    struct sigaction replacement{};
    replacement.sa_handler = handler;
    sigemptyset(&replacement.sa_mask);
    for (const int held : blocked) sigaddset(&replacement.sa_mask, held);
    replacement.sa_flags = flags;
    installed_ = sigaction(signal, &replacement, nullptr) == 0;
}

ScopedSignal::~ScopedSignal() {
    if (installed_) sigaction(signal_, &previous_, nullptr);
}

HeldSignal::HeldSignal(int signal) {
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    pthread_sigmask(SIG_BLOCK, &only, &previous_);
    // Signals blocked earlier stay blocked during the wait.
    letting_in_ = previous_;
    sigdelset(&letting_in_, signal);
}

HeldSignal::~HeldSignal() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

}  // namespace murke
