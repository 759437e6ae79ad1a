// Opening an input file by a name whose letters may differ in case from the stored one.
#pragma once

#include <string>

namespace murke {

// Opens `name` read-only as it stands when it exists; otherwise the single
// entry of its folder whose name equals its base name without regard to ASCII
// case. Gives the descriptor, or -1 when none or several entries match.
int open_ignoring_case(const std::string& name);

}  // namespace murke
