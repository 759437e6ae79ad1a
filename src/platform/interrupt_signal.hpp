// The interrupt signal (SIGINT) turned into a flag that the run's console check reads.
#pragma once

#include "platform/scoped_signal.hpp"

namespace murke {

// Catches SIGINT while it lives and puts the previous handling back at its end.
// An inherited "ignore" (a job started in the background) is kept.
class InterruptCatcher {
public:
    InterruptCatcher();

private:
    ScopedSignal catcher_;
};

// Whether a SIGINT arrived since the last `take_interrupt`, without clearing it.
bool interrupt_pending();
// Whether a SIGINT arrived since the last call; clears it.
bool take_interrupt();
// Whether any SIGINT arrived while the current catcher lives; never cleared.
bool interrupt_arrived();
// Ends the process by SIGINT with its default action, so that the shell
// that started it sees the interrupt (and a shell loop stops); returns only
// when SIGINT cannot end it.
void end_by_interrupt();

}  // namespace murke
