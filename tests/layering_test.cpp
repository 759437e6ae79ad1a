// The folders of src/ are layers: a file includes only its own folder and
// the folders below it, and inside a folder the includes go one way. The
// public headers under include/murke/ come below them all and include only
// each other and system headers.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// The path of every `#include "folder/file"` in `file`.
std::vector<std::string> included_paths(const fs::path& file) {
    std::vector<std::string> paths;
    std::ifstream in(file);
    const std::string_view directive = "#include \"";
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(directive, 0) != 0) continue;
        const std::string rest = line.substr(directive.size());
        paths.push_back(rest.substr(0, rest.find('"')));
    }
    return paths;
}

std::string folder_of(const std::string& path) { return path.substr(0, path.find('/')); }

std::vector<std::string> included_folders(const fs::path& file) {
    std::vector<std::string> folders;
    for (const std::string& path : included_paths(file)) folders.push_back(folder_of(path));
    return folders;
}

// A header and its source are one unit, named by their path without the
// extension ("driver/options"): a source that includes a header which
// includes the source's own header back is a knot, though no file names
// itself.
std::string unit_of(const fs::path& relative) { return relative.parent_path().string() + "/" + relative.stem().string(); }

using UnitGraph = std::map<std::string, std::set<std::string>>;

// Walks the units reached from `unit`; every include that leads back to a
// unit on `trail` adds the path round that cycle to `cycles`.
void find_cycles(const UnitGraph& graph, const std::string& unit, std::vector<std::string>& trail,
                 std::set<std::string>& done, std::vector<std::string>& cycles) {
    trail.push_back(unit);
    if (const auto edges = graph.find(unit); edges != graph.end()) {
        for (const std::string& next : edges->second) {
            if (const auto at = std::find(trail.begin(), trail.end(), next); at != trail.end()) {
                std::string path;
                for (auto step = at; step != trail.end(); ++step) path += *step + " -> ";
                cycles.push_back(path + next);
            } else if (done.count(next) == 0) {
                find_cycles(graph, next, trail, done, cycles);
            }
        }
    }
    trail.pop_back();
    done.insert(unit);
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

TEST(Layering, IncludesFormNoCycleWithinAFolderOrAcross) {
    const fs::path src = fs::path(MURKE_SOURCE_DIR) / "src";
    UnitGraph graph;
    for (const auto& item : fs::recursive_directory_iterator(src)) {
        if (!item.is_regular_file()) continue;
        const std::string unit = unit_of(fs::relative(item.path(), src));
        graph[unit];
        for (const std::string& path : included_paths(item.path())) {
            const std::string target = unit_of(fs::path(path));
            if (target != unit) graph[unit].insert(target);
        }
    }
    std::set<std::string> done;
    std::vector<std::string> cycles;
    for (const auto& item : graph) {
        std::vector<std::string> trail;
        if (done.count(item.first) == 0) find_cycles(graph, item.first, trail, done, cycles);
    }
    for (const std::string& cycle : cycles) ADD_FAILURE() << "include cycle: " << cycle;
    EXPECT_GT(graph.size(), 1u);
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
