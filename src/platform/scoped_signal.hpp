// A signal's handling, or its mask, replaced for the life of an object and put back after.
#pragma once

#include <signal.h>

#include <initializer_list>

namespace murke {

// Installs `handler` for `signal` with `flags`, the signals of `blocked` held
// while it runs. A signal that is already ignored (a job started under nohup
// or in the background) stays ignored. The previous handling comes back at
// the end of this object.
class ScopedSignal {
public:
    ScopedSignal(int signal, void (*handler)(int), int flags = 0, std::initializer_list<int> blocked = {});
    ~ScopedSignal();
    ScopedSignal(const ScopedSignal&) = delete;
    ScopedSignal& operator=(const ScopedSignal&) = delete;

private:
    int signal_;
    struct sigaction previous_{};
    bool installed_ = false;
};

// Holds `signal` blocked for the life of an object; the mask from before
// comes back at its end. `letting_in` is that mask with `signal` let in, for
// a ppoll that must wake for it: a check made while it is held and the wait
// that follows cannot miss one that comes between.
class HeldSignal {
public:
    explicit HeldSignal(int signal);
    ~HeldSignal();
    HeldSignal(const HeldSignal&) = delete;
    HeldSignal& operator=(const HeldSignal&) = delete;

    const sigset_t* letting_in() const { return &letting_in_; }

private:
    sigset_t previous_{};
    sigset_t letting_in_{};
};

}  // namespace murke
