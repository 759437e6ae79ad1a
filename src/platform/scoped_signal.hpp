// A signal's handling replaced for the life of an object and put back after.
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

}  // namespace murke
