// Finding an input file by a name whose letters may differ in case from the stored one.
#pragma once

#include <string>

#include "platform/platform.hpp"

namespace murke {

// The InputLookup of `name` and the name `typed` by the user (platform.hpp).
InputLookup find_ignoring_case(const std::string& name, const std::string& typed);

}  // namespace murke
