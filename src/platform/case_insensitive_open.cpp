// Looks up a file name without regard to ASCII case, as MS-DOS names are meant.
#include "platform/case_insensitive_open.hpp"

#include <cerrno>
#include <optional>
#include <string_view>

#include <dirent.h>
#include <fcntl.h>

namespace murke {

namespace {

char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (ascii_lower(a[i]) != ascii_lower(b[i])) {
            return false;
        }
    }
    return true;
}

// The one entry of `folder` whose name matches `base`; none when there are no
// or several matches.
std::optional<std::string> single_match(const std::string& folder, std::string_view base) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return std::nullopt;
    }
    std::optional<std::string> found;
    int matches = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (equal_ignoring_case(entry->d_name, base)) {
            found = entry->d_name;
            ++matches;
        }
    }
    ::closedir(dir);
    return matches == 1 ? found : std::nullopt;
}

}  // namespace

int open_ignoring_case(const std::string& name) {
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0 || errno != ENOENT) {
        return fd;
    }
    const std::size_t slash = name.rfind('/');
    const std::string prefix = slash == std::string::npos ? "" : name.substr(0, slash + 1);
    const std::string_view base = std::string_view(name).substr(prefix.size());
    if (base.empty()) {
        return -1;
    }
    const std::optional<std::string> match = single_match(prefix.empty() ? "." : prefix, base);
    return match ? ::open((prefix + *match).c_str(), O_RDONLY | O_CLOEXEC) : -1;
}

}  // namespace murke
