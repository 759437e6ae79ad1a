#include "support/corpus.hpp"

#include <algorithm>
#include <filesystem>

namespace murke::test {

std::vector<std::string> corpus_files() {
    namespace fs = std::filesystem;
    const fs::path corpus = fs::path(MURKE_SOURCE_DIR) / ".." / "shared" / "corpus";
    std::vector<std::string> files;
    for (const fs::path& dir : {corpus, corpus / "built160"}) {
        std::error_code ec;
        if (!fs::is_directory(dir, ec)) continue;
        for (const auto& entry : fs::directory_iterator(dir, ec)) {
            if (entry.path().extension() == ".CRL") files.push_back(entry.path().string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace murke::test
