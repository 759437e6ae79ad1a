// The listings assembled back by murke-as's library give back the modules:
// with -E (alone and with -N, -K, -O8000) every module the listing shows is
// the same as the original's, names, needed functions, code and relocations;
// with -I -E the names, needed functions and code are, and the relocations
// lost are counted; without -E every listing that assembles gives the same
// code, and the files refused say why.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <iterator>

#include "assembler/assembler.hpp"
#include "assembler/check.hpp"
#include "proof/crl_reader.hpp"
#include "proof/generated_functions.hpp"
#include "support/corpus.hpp"
#include "support/run_helpers.hpp"
#include "support/temp_dir.hpp"

namespace murke::test {
namespace {

struct NamedFile {
    std::string name;
    Bytes bytes;
};

struct Tally {
    std::size_t modules = 0;
    std::size_t same = 0;
    std::size_t relocations = 0;  // of the original modules compared
    std::size_t lost = 0;         // relocated there, not in what was assembled
    std::size_t added = 0;        // relocated in what was assembled only
    std::vector<std::string> differences;
    std::vector<std::string> refused;  // file: the first error
};

Assembly assembled_listing(const NamedFile& file, const std::vector<std::string>& options) {
    FakePlatform platform;
    platform.files["T.CRL"] = std::string(file.bytes.begin(), file.bytes.end());
    std::vector<std::string> arguments = {"T.CRL"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    const RunResult run = run_in_process(platform, arguments);
    EXPECT_EQ(run.status, 0) << file.name;
    const std::vector<SourceText> sources = {{file.name, without_banner(run.console)}};
    return assemble(sources);
}

std::string first_error(const Assembly& a) {
    for (const Diagnostic& d : a.diagnostics) {
        if (d.severity == Diagnostic::Severity::error) return diagnostic_line(d);
    }
    return {};
}

// What --check says: every module the same in all it holds.
void check_whole_modules(const NamedFile& file, const std::vector<std::string>& options, Tally& tally) {
    const Assembly a = assembled_listing(file, options);
    if (has_errors(a)) {
        tally.refused.push_back(first_error(a));
        return;
    }
    const CheckReport report = check_against(a.functions, file.bytes);
    for (const std::string& line : report.lines) {
        ++tally.modules;
        if (line.ends_with(": same")) ++tally.same;
        else tally.differences.push_back(line);
    }
}

// Names, needed functions and the code behind the jump table the same; the
// relocations counted, and with `keep_relocations` the same too. The jump
// table is left out: the generated files' tables jump to 0, the writer's to
// their end as the compiler's do.
void check_code(const NamedFile& file, const std::vector<std::string>& options, bool keep_relocations,
                Tally& tally) {
    const Assembly a = assembled_listing(file, options);
    if (has_errors(a)) {
        tally.refused.push_back(first_error(a));
        return;
    }
    const auto originals = read_crl(file.bytes);
    ASSERT_TRUE(originals) << file.name;
    ASSERT_EQ(a.functions.size(), originals->size()) << file.name;
    for (std::size_t i = 0; i < originals->size(); ++i) {
        const CrlFunction& original = (*originals)[i];
        const auto& ours = a.functions[i].crl;
        ++tally.modules;
        const Bytes behind_table(original.code.begin() + std::min<std::size_t>(original.jump_table_end, original.code.size()),
                                 original.code.end());
        if (ours.name != original.name || ours.needed != original.needed || ours.code_behind_table != behind_table) {
            tally.differences.push_back(file.name + " " + original.name + ": the code differs");
            continue;
        }
        std::vector<std::uint16_t> theirs = original.relocations;
        std::vector<std::uint16_t> mine = ours.relocations;
        std::sort(theirs.begin(), theirs.end());
        std::sort(mine.begin(), mine.end());
        std::vector<std::uint16_t> lost;
        std::vector<std::uint16_t> added;
        std::set_difference(theirs.begin(), theirs.end(), mine.begin(), mine.end(), std::back_inserter(lost));
        std::set_difference(mine.begin(), mine.end(), theirs.begin(), theirs.end(), std::back_inserter(added));
        tally.relocations += theirs.size();
        tally.lost += lost.size();
        tally.added += added.size();
        if (keep_relocations && (!lost.empty() || !added.empty())) {
            tally.differences.push_back(file.name + " " + original.name + ": the relocations differ");
            continue;
        }
        ++tally.same;
    }
}

struct OptionSet {
    std::vector<std::string> options;
    bool complete;        // -E: every file assembles
    bool whole_modules;   // and gives every module as it was
};

const std::vector<OptionSet> option_sets = {
    {{"-E"}, true, true},        {{"-E", "-N"}, true, true}, {{"-E", "-K"}, true, true},
    {{"-e", "-O8000"}, true, true}, {{"-I", "-E"}, true, false}, {{}, false, false},
};

std::string shown(const std::vector<std::string>& options) {
    std::string out;
    for (const std::string& o : options) out += (out.empty() ? "" : " ") + o;
    return out.empty() ? "(default)" : out;
}

// Real files are compared as --check does; generated ones with check_code.
void round_trip_all(const std::vector<NamedFile>& files, bool real_files) {
    for (const OptionSet& set : option_sets) {
        Tally tally;
        for (const NamedFile& file : files) {
            if (set.whole_modules && real_files) check_whole_modules(file, set.options, tally);
            else check_code(file, set.options, set.whole_modules, tally);
        }
        for (const std::string& d : tally.differences) ADD_FAILURE() << shown(set.options) << ": " << d;
        if (set.complete) {
            for (const std::string& r : tally.refused) ADD_FAILURE() << shown(set.options) << ": " << r;
        }
        std::cout << shown(set.options) << ": " << tally.same << " of " << tally.modules << " modules the same, "
                  << files.size() - tally.refused.size() << " of " << files.size() << " files assembled";
        if (tally.relocations > 0) {
            std::cout << ", " << tally.lost << " of " << tally.relocations << " relocated words lost, " << tally.added
                      << " added";
        }
        std::cout << "\n";
        for (const std::string& r : tally.refused) std::cout << "  refused: " << r << "\n";
        EXPECT_GT(tally.modules, 0u) << shown(set.options);
    }
}

TEST(AssemblyRoundTrip, GeneratedFiles) {
    std::vector<NamedFile> files;
    for (GeneratedFile& g : generated_files()) files.push_back({g.name, std::move(g.file)});
    for (GeneratedFile g : {reserved_name_file(), target_below_zero_file(), leading_quote_file()}) {
        files.push_back({g.name, std::move(g.file)});
    }
    round_trip_all(files, false);
}

TEST(AssemblyRoundTrip, EveryFileOfTheCorpus) {
    const std::vector<std::string> paths = corpus_files();
    if (paths.empty()) GTEST_SKIP() << corpus_skip_reason();
    std::vector<NamedFile> files;
    for (const std::string& path : paths) {
        const std::string contents = read_file(path);
        files.push_back({path.substr(path.find_last_of('/') + 1), Bytes(contents.begin(), contents.end())});
    }
    round_trip_all(files, true);
}

}  // namespace
}  // namespace murke::test
