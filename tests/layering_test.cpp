// The folders of src/ are layers: a file includes only its own folder and
// the folders below it. The public headers under include/murke/ come below
// them all and include only each other and system headers.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace murke::test {
namespace {

namespace fs = std::filesystem;

// Bottom to top; the files at the top of src/ (the mains) stand above every
// folder. The assembler stands on the reader, the writer and the instruction
// set; its command line on it.
constexpr std::array<std::string_view, 9> layers = {"murke",   "platform",  "crl",    "z80",
                                                    "strings", "listing",   "assembler", "driver",
                                                    "assembler_driver"};
constexpr std::size_t top = layers.size();

std::size_t rank_of(std::string_view folder) {
    return static_cast<std::size_t>(std::find(layers.begin(), layers.end(), folder) - layers.begin());
}

// The folder of every `#include "folder/..."` in `file`.
std::vector<std::string> included_folders(const fs::path& file) {
    std::vector<std::string> folders;
    std::ifstream in(file);
    const std::string_view directive = "#include \"";
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(directive, 0) != 0) continue;
        const std::string path = line.substr(directive.size());
        folders.push_back(path.substr(0, path.find('/')));
    }
    return folders;
}

TEST(Layering, EveryIncludeGoesDownward) {
    const fs::path src = fs::path(MURKE_SOURCE_DIR) / "src";
    std::size_t files = 0;
    for (const auto& item : fs::recursive_directory_iterator(src)) {
        if (!item.is_regular_file()) continue;
        const fs::path relative = fs::relative(item.path(), src);
        const std::size_t own = relative.has_parent_path() ? rank_of(relative.begin()->string()) : top;
        ASSERT_TRUE(own <= top) << relative << " lies in a folder that is no layer";
        for (const std::string& folder : included_folders(item.path())) {
            EXPECT_LE(rank_of(folder), own) << relative << " includes " << folder;
        }
        ++files;
    }
    EXPECT_GT(files, 0u);
}

TEST(Layering, PublicHeadersIncludeOnlyPublicHeaders) {
    const fs::path include = fs::path(MURKE_SOURCE_DIR) / "include";
    std::size_t files = 0;
    for (const auto& item : fs::recursive_directory_iterator(include)) {
        if (!item.is_regular_file()) continue;
        EXPECT_EQ(fs::relative(item.path(), include).begin()->string(), "murke") << item.path();
        for (const std::string& folder : included_folders(item.path())) {
            EXPECT_EQ(folder, "murke") << item.path() << " includes " << folder;
        }
        ++files;
    }
    EXPECT_GT(files, 0u);
}

}  // namespace
}  // namespace murke::test
