// Finding an input file by a name whose letters may differ in case from the stored one.
#pragma once

#include <string>
#include <string_view>

#include "platform/platform.hpp"

namespace murke {

// Whether `a` and `b` are the same name when ASCII case is ignored.
bool equal_ignoring_case(std::string_view a, std::string_view b);

// The InputLookup of `name` and the name `typed` by the user (platform.hpp).
InputLookup find_ignoring_case(const std::string& name, const std::string& typed);

}  // namespace murke
