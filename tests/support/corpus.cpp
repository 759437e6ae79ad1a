/*
 * Looks for real CRL files in a folder beside the source tree and gives tests either their sorted
 * paths or a text saying where they were expected.
 */
#include "support/corpus.hpp"

#include <algorithm>
#include <filesystem>

namespace murke::test {

namespace {

std::filesystem::path corpus_folder() {
    return std::filesystem::path(MURKE_SOURCE_DIR) / ".." / "shared" / "corpus";
}

}  // namespace

std::string corpus_skip_reason() {
    return "no real CRL files in " + corpus_folder().lexically_normal().string() +
           " (the corpus beside the project); this test needs them";
}

std::vector<std::string> corpus_files() {
    namespace fs = std::filesystem;
    const fs::path corpus = corpus_folder();
    std::vector<std::string> files;
    for (const fs::path& dir : {corpus, corpus / "built160"}) {
        // With the error code a missing or unreadable folder adds no files instead of throwing.
        std::error_code ec;
        if (!fs::is_directory(dir, ec)) continue;
        for (const auto& entry : fs::directory_iterator(dir, ec)) {
            // The comparison is case-sensitive, so a name ending in ".crl" is left out.
            if (entry.path().extension() == ".CRL") files.push_back(entry.path().string());
        }
    }
    // Directory iteration has no fixed order; sorting keeps test runs repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace murke::test
