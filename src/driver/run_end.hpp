// How a run ends, and the answer of every step that can end it: an end is
// passed up from caller to caller until it reaches `main`.
#pragma once

#include <optional>
#include <string_view>

#include "platform/platform.hpp"

namespace murke {

// The end of a run: its exit status, and whether Ctrl-C stopped it (standard
// output may then have dropped the text it was writing, which is no failure).
struct [[nodiscard]] RunEnd {
    int status = 0;
    bool interrupted = false;
};

// The answer of a step after which the run may go on: empty to go on, else
// the end of the run, which the caller passes up at once.
class [[nodiscard]] Ending {
public:
    Ending() = default;  // go on
    // Implicit, so that a step answers `return fail(...)` or any other end as it stands.
    Ending(RunEnd end) : end_(end) {}

    explicit operator bool() const { return end_.has_value(); }
    RunEnd operator*() const { return *end_; }

private:
    std::optional<RunEnd> end_;
};

// Tells `message` (its "%s" filled with `argument`) and answers the end of a
// failed run: status 1.
RunEnd fail(Platform& platform, std::string_view message, std::string_view argument = {});

}  // namespace murke
