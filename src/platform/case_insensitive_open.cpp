// Looks up a file name without regard to ASCII case, as MS-DOS names are meant.
#include "platform/case_insensitive_open.hpp"

#include <string_view>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>

namespace murke {

namespace {

// Bytes outside A to Z pass unchanged, so the bytes of a UTF-8 letter must match exactly.
char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// stat follows links, so a link whose target is gone counts as missing.
bool exists(const std::string& path) {
    struct stat info{};
    return ::stat(path.c_str(), &info) == 0;
}

// The entries of `folder` whose names match `base`.
std::vector<std::string> matches_in(const std::string& folder, std::string_view base) {
    std::vector<std::string> found;
    DIR* dir = ::opendir(folder.c_str());
    // A folder that cannot be opened gives the same empty answer as one without a match.
    if (dir == nullptr) return found;
    while (const dirent* entry = ::readdir(dir)) {
        if (equal_ignoring_case(entry->d_name, base)) found.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    return found;
}

}  // namespace

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
    }
    return true;
}

InputLookup find_ignoring_case(const std::string& name, const std::string& typed) {
    // The user's own spelling wins even when `name` exists too.
    if (equal_ignoring_case(typed, name) && exists(typed)) return {typed};
    if (exists(name)) return {name};
    const std::size_t slash = name.rfind('/');
    // The slash stays in the prefix: "dir/A.CRL" splits into "dir/" and "A.CRL", and the stored
    // entry name can be appended directly.
    const std::string prefix = slash == std::string::npos ? "" : name.substr(0, slash + 1);
    const std::string_view base = std::string_view(name).substr(prefix.size());
    if (base.empty()) return {};
    const std::vector<std::string> found = matches_in(prefix.empty() ? "." : prefix, base);
    // With both "a.crl" and "A.crl" stored for "A.Crl", neither is chosen: the path stays empty
    // and `several` is true.
    if (found.size() != 1) return {"", found.size() > 1};
    return {prefix + found.front()};
}

}  // namespace murke
