#include "driver/console_control.hpp"

#include "driver/messages.hpp"
#include "driver/run_context.hpp"

namespace murke {

namespace {

// Keys read during the pause are discarded, a Ctrl-C among them. The keys of
// a held Ctrl-S are taken first, so its auto-repeat does not end the pause.
void pause(Platform& p) {
    p.console_flush();
    while (p.poll_keyboard() == ctrl_s) {
    }
    for (;;) {
        const int key = p.poll_keyboard();
        if (key == ctrl_s) return;
        if (key == 0 && !p.wait_for_key()) return;
    }
}

}  // namespace

Flow check_console(RunContext& ctx) {
    Platform& p = ctx.platform;
    const int key = p.interrupt_requested() ? ctrl_c : p.poll_keyboard();
    if (key == ctrl_s && !ctx.options.to_file) pause(p);
    if (key != ctrl_c) return Flow::go_on;
    p.console_write(messages::ctrl_c);
    return Flow::stop;
}

}  // namespace murke
