/*
 * Looks for an executable along PATH and tells whether the tests run under CI, from the
 * environment alone.
 */
#include "proof/external_tool.hpp"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace murke::test {

std::string find_tool(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    for (std::size_t start = 0; start <= dirs.size();) {
        // Without a further colon find() gives npos, which min() turns into the end of the string.
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        const std::string candidate = dirs.substr(start, end - start) + "/" + name;
        // An empty entry would give "/name", so it is passed over.
        if (end > start && access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return {};
}

bool running_in_ci() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::string(ci) == "true";
}

}  // namespace murke::test
