// The interrupt signal (SIGINT) turned into a flag that the run's console check reads.
#pragma once

#include <signal.h>

namespace murke {

// Catches SIGINT while it lives and puts the previous handling back at its end.
// An inherited "ignore" (a job started in the background) is kept.
class InterruptCatcher {
public:
    InterruptCatcher();
    ~InterruptCatcher();
    InterruptCatcher(const InterruptCatcher&) = delete;
    InterruptCatcher& operator=(const InterruptCatcher&) = delete;

private:
    struct sigaction previous_{};
    bool installed_ = false;
};

// Whether a SIGINT arrived since the last `take_interrupt`, without clearing it.
bool interrupt_pending();
// Whether a SIGINT arrived since the last call; clears it.
bool take_interrupt();

}  // namespace murke
