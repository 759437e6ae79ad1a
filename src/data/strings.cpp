#include "data/strings.hpp"

#include "driver/run_context.hpp"

namespace murke {

Flow recognise_strings(RunContext&) { return Flow::go_on; }

}  // namespace murke
