// The real CRL files beside the project, when that folder exists.
#pragma once

#include <string>
#include <vector>

namespace murke::test {

// Paths of the .CRL files of the corpus and its built160/ folder; empty when
// the corpus is not there.
std::vector<std::string> corpus_files();
// Why a test of the corpus is skipped: where the files were looked for.
std::string corpus_skip_reason();

}  // namespace murke::test
