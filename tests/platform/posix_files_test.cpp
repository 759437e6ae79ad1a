// Input and output files on POSIX: case-insensitive names, seek and read, "w" and "a+".
#include "platform/posix_files.hpp"

#include "platform/case_insensitive_open.hpp"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "support/temp_dir.hpp"

namespace murke {
namespace {

using test::TempDir;

std::span<const std::uint8_t> bytes_of(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Everything the file gives from its start.
std::string read_all(InputFile& file) {
    std::string all;
    std::array<std::uint8_t, 128> record{};
    EXPECT_TRUE(file.seek(0));
    while (const std::size_t n = file.read(record)) {
        all.append(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(n));
    }
    return all;
}

TEST(PosixFiles, InputNameIsFoundWithoutRegardToCase) {
    struct Case {
        std::vector<std::string> present;
        std::string name;   // normalised
        std::string typed;  // as the user typed it
        std::string found;  // empty: none
        bool several;
    };
    const Case cases[] = {
        {{"clib.crl"}, "cLIB.CRL", "clib", "clib.crl", false},
        {{"CLIB.CRL", "clib.CRL"}, "clib.CRL", "clib", "clib.CRL", false},
        {{"clib.crl", "CLIB.CRL"}, "Clib.CRL", "Clib", "", true},
        {{"dup.crl", "DUP.CRL"}, "dup.CRL", "dup.crl", "dup.crl", false},
        {{"dup.crl", "dup.CRL"}, "dup.CRL", "dup.crl", "dup.crl", false},
        {{"other.crl"}, "clib.CRL", "clib", "", false},
        {{"sub/Lib.Crl"}, "sub/LIB.CRL", "sub/LIB", "sub/Lib.Crl", false},
        {{"Sub/lib.crl"}, "sub/lib.CRL", "sub/lib.crl", "", false},
    };
    for (const Case& c : cases) {
        TempDir dir;
        std::filesystem::create_directory(dir.file("sub"));
        std::filesystem::create_directory(dir.file("Sub"));
        for (const std::string& name : c.present) {
            test::write_file(dir.file(name), name);
        }
        const InputLookup lookup = find_ignoring_case(dir.file(c.name), dir.file(c.typed));
        EXPECT_EQ(lookup.several, c.several) << c.typed;
        if (c.found.empty()) {
            EXPECT_EQ(lookup.path, "") << c.typed;
            continue;
        }
        ASSERT_EQ(lookup.path, dir.file(c.found)) << c.typed;
        const std::unique_ptr<InputFile> file = open_posix_input(lookup.path);
        ASSERT_NE(file, nullptr) << c.typed;
        EXPECT_EQ(read_all(*file), c.found) << c.typed;
    }
}

TEST(PosixFiles, NameWithoutFolderIsLookedUpInTheWorkingDirectory) {
    TempDir dir;
    test::write_file(dir.file("clib.crl"), "content");
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    const InputLookup lookup = find_ignoring_case("CLIB.crl", "CLIB.crl");
    std::filesystem::current_path(previous);
    EXPECT_EQ(lookup.path, "clib.crl");
}

TEST(PosixFiles, DirectoryIsNoInputFile) {
    TempDir dir;
    std::filesystem::create_directory(dir.file("CLIB.CRL"));
    EXPECT_EQ(open_posix_input(dir.file("CLIB.CRL")), nullptr);
    EXPECT_EQ(open_posix_input(dir.file("clib.crl")), nullptr);
}

TEST(PosixFiles, SeekAndReadRecordsWithAShortLastOne) {
    TempDir dir;
    std::vector<std::uint8_t> content(300);
    for (std::size_t i = 0; i < content.size(); ++i) {
        content[i] = static_cast<std::uint8_t>(i * 7);
    }
    test::write_file(dir.file("f.crl"), content);
    const std::unique_ptr<InputFile> file = open_posix_input(dir.file("f.crl"));
    ASSERT_NE(file, nullptr);
    std::array<std::uint8_t, 128> record{};
    ASSERT_TRUE(file->seek(256));
    ASSERT_EQ(file->read(record), 44U);
    EXPECT_TRUE(std::equal(record.begin(), record.begin() + 44, content.begin() + 256));
    EXPECT_EQ(file->read(record), 0U);
    ASSERT_TRUE(file->seek(1));
    ASSERT_EQ(file->read(record), 128U);
    EXPECT_TRUE(std::equal(record.begin(), record.end(), content.begin() + 1));
    EXPECT_TRUE(file->close());
    EXPECT_FALSE(file->close());
    EXPECT_FALSE(file->seek(0));
}

TEST(PosixFiles, CreateEmptiesAnExistingFile) {
    TempDir dir;
    test::write_file(dir.file("out.asm"), "an older and longer listing\x1a");
    const std::unique_ptr<OutputFile> file = open_posix_output(dir.file("out.asm"), OutputMode::create);
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->write(bytes_of("new")));
    EXPECT_TRUE(file->close());
    EXPECT_FALSE(file->close());
    EXPECT_EQ(test::read_file(dir.file("out.asm")), "new");
}

TEST(PosixFiles, AppendDropsOneTrailingEndMarkAndWritesAtTheEnd) {
    struct Case {
        const char* before;  // nullptr: no such file
        std::string after;
    };
    const Case cases[] = {
        {"abc\x1a", "abc++"},
        {"abc\x1a\x1a", "abc\x1a++"},
        {"ab\x1a" "c", "ab\x1a" "c++"},
        {"\x1a", "++"},
        {"", "++"},
        {nullptr, "++"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string path = dir.file("out.asm");
        if (c.before != nullptr) {
            test::write_file(path, std::string(c.before));
        }
        const std::unique_ptr<OutputFile> file = open_posix_output(path, OutputMode::append);
        ASSERT_NE(file, nullptr);
        EXPECT_TRUE(file->write(bytes_of("+")));
        EXPECT_TRUE(file->write(bytes_of("+")));
        EXPECT_TRUE(file->close());
        EXPECT_EQ(test::read_file(path), c.after) << (c.before ? c.before : "(missing)");
    }
}

TEST(PosixFiles, OutputFileNameIsUsedAsGiven) {
    TempDir dir;
    test::write_file(dir.file("out.asm"), "kept");
    const std::unique_ptr<OutputFile> file = open_posix_output(dir.file("OUT.ASM"), OutputMode::create);
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->close());
    EXPECT_EQ(test::read_file(dir.file("out.asm")), "kept");
    EXPECT_EQ(open_posix_output(dir.file("no/such/dir"), OutputMode::create), nullptr);
    EXPECT_EQ(open_posix_output(dir.path(), OutputMode::append), nullptr);
}

TEST(PosixFiles, WritingToAFullDeviceFails) {
    if (access("/dev/full", W_OK) != 0) {
        GTEST_SKIP() << "no /dev/full";
    }
    for (const OutputMode mode : {OutputMode::create, OutputMode::append}) {
        const std::unique_ptr<OutputFile> file = open_posix_output("/dev/full", mode);
        ASSERT_NE(file, nullptr);
        EXPECT_FALSE(file->write(bytes_of("listing")));
        file->close();
    }
}

}  // namespace
}  // namespace murke
