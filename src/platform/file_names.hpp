// What a file name (UTF-8) leads to: the checks that murke-as makes on the
// names of its listings and its output before it opens them.
#pragma once

#include <optional>
#include <string>

#include "platform/platform.hpp"

namespace murke {

// The file `name` leads to (links followed); nothing when none.
std::optional<FileIdentity> file_identity(const std::string& name);

// What `name` leads to once its links are followed.
enum class FileKind { missing, regular, directory, other };
FileKind file_kind(const std::string& name);

// The name that `name` stands for once its symbolic links are followed, to
// the end of the chain; `name` itself when it is no link.
std::string link_end(const std::string& name);

}  // namespace murke
