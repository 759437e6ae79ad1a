// Input and output files on POSIX: case-insensitive names, reading, standard
// input as a source, "w" and "a+".
#include "platform/posix_files.hpp"

#include "platform/case_insensitive_open.hpp"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "pseudo_terminal.hpp"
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

TEST(PosixFiles, ReadFillsTheSpanUpToTheEndOfTheFile) {
    TempDir dir;
    std::vector<std::uint8_t> content(300);
    for (std::size_t i = 0; i < content.size(); ++i) {
        content[i] = static_cast<std::uint8_t>(i * 7);
    }
    test::write_file(dir.file("f.crl"), content);
    const std::unique_ptr<InputFile> file = open_posix_input(dir.file("f.crl"));
    ASSERT_NE(file, nullptr);
    std::array<std::uint8_t, 512> bytes{};
    ASSERT_EQ(file->read(bytes), 300U);
    EXPECT_TRUE(std::equal(content.begin(), content.end(), bytes.begin()));
    EXPECT_EQ(file->read(bytes), 0U);
    EXPECT_TRUE(file->close());
    EXPECT_FALSE(file->close());
}

// A pipe and a redirected file are read to their end; closing leaves the
// descriptor open. A terminal and a directory are no source.
TEST(PosixFiles, StandardInputAsASource) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ASSERT_EQ(::write(ends[1], "crl", 3), 3);
    ::close(ends[1]);
    {
        const std::unique_ptr<InputFile> in = posix_standard_input(ends[0]);
        ASSERT_NE(in, nullptr);
        EXPECT_EQ(read_all(*in), "crl");
        EXPECT_TRUE(in->close());
    }
    EXPECT_EQ(::close(ends[0]), 0) << "the descriptor stays open";

    TempDir dir;
    test::write_file(dir.file("f.crl"), "file");
    const int fd = ::open(dir.file("f.crl").c_str(), O_RDONLY);
    const std::unique_ptr<InputFile> in = posix_standard_input(fd);
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(in->identity(), posix_identity_of(dir.file("f.crl")));
    EXPECT_EQ(read_all(*in), "file");
    ::close(fd);

    const test::PseudoTerminal terminal;
    EXPECT_EQ(posix_standard_input(terminal.slave), nullptr);
    const int folder = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
    EXPECT_EQ(posix_standard_input(folder), nullptr);
    ::close(folder);
    EXPECT_EQ(posix_standard_input(-1), nullptr);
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

// A FIFO under -A is opened write-only: no reader, no open; nothing of its
// bytes is read, and a reader gets all that is written.
TEST(PosixFiles, AppendOpensAFifoWriteOnly) {
    TempDir dir;
    const std::string fifo = dir.file("f");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const std::unique_ptr<OutputFile> file = open_posix_output(fifo, OutputMode::append);
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->write(bytes_of("listing\x1a")));
    EXPECT_TRUE(file->close());
    char got[16] = {};
    EXPECT_EQ(::read(reader, got, sizeof got), 8);
    EXPECT_EQ(std::string(got), "listing\x1a");
    EXPECT_EQ(::read(reader, got, sizeof got), 0) << "no writer is left";
    ::close(reader);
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
