// File names on POSIX: stat(2), and the links that posix_files follows.
#include "platform/file_names.hpp"

#include <sys/stat.h>

#include "platform/posix_files.hpp"

namespace murke {

std::optional<FileIdentity> file_identity(const std::string& name) { return posix_identity_of(name); }

FileKind file_kind(const std::string& name) {
    struct stat info {};
    if (::stat(name.c_str(), &info) != 0) return FileKind::missing;
    if (S_ISREG(info.st_mode)) return FileKind::regular;
    return S_ISDIR(info.st_mode) ? FileKind::directory : FileKind::other;
}

std::string link_end(const std::string& name) { return posix_resolved_name(name); }

}  // namespace murke
