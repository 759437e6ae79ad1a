#include "driver/console_control.hpp"

namespace murke {

namespace {

enum class PauseEnd { resumed, stopped };

// Keys read during the pause are discarded. The keys of a held Ctrl-S are
// taken first, so its auto-repeat does not end the pause; then Ctrl-S or
// Ctrl-Q resumes and Ctrl-C or an interrupt stops.
PauseEnd pause(Platform& p) {
    (void)p.console_flush();
    int key = 0;
    while ((key = p.poll_keyboard()) == ctrl_s) {
    }
    for (;; key = p.poll_keyboard()) {
        if (key == ctrl_s || key == ctrl_q) return PauseEnd::resumed;
        if (key == ctrl_c || p.interrupt_requested()) return PauseEnd::stopped;
        if (key == 0 && !p.wait_for_key()) {
            // An interrupt ends the wait; a lost keyboard ends the pause.
            return p.interrupt_requested() ? PauseEnd::stopped : PauseEnd::resumed;
        }
    }
}

}  // namespace

Flow check_console(Platform& p, bool console_listing) {
    const int key = p.interrupt_requested() ? ctrl_c : p.poll_keyboard();
    const bool stopped = key == ctrl_c || (key == ctrl_s && console_listing && pause(p) == PauseEnd::stopped);
    return stopped ? Flow::stop : Flow::go_on;
}

}  // namespace murke
