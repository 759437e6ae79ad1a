// A temporary directory for one test, removed with everything in it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace murke::test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    // Copying is barred because the destructor of each copy would remove the same folder.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    // Only joins the path and creates nothing; a name with a subfolder needs that folder made
    // first.
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Replaces whatever the file held before.
void write_file(const std::string& path, const std::vector<std::uint8_t>& bytes);
void write_file(const std::string& path, const std::string& bytes);
std::string read_file(const std::string& path);
bool file_exists(const std::string& path);

}  // namespace murke::test
