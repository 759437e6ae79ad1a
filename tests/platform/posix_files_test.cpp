// Input and output files on POSIX: case-insensitive names, reading, standard
// input as a source, "w" and "a+"; murke-as's byte sources and device output.
#include "platform/posix_files.hpp"

#include "platform/byte_source.hpp"
#include "platform/case_insensitive_open.hpp"
#include "platform/new_file.hpp"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "pseudo_terminal.hpp"
#include "support/temp_dir.hpp"

namespace murke {
namespace {

using test::TempDir;

// The span points into the string and does not own it. A call such as bytes_of("new") makes a
// temporary string that lives to the end of the full expression, long enough for the write it is
// passed to but not for a span kept in a variable.
std::span<const std::uint8_t> bytes_of(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Everything the file gives from its start.
std::string read_all(InputFile& file) {
    std::string all;
    std::array<std::uint8_t, 128> record{};
    // A count of 0 ends the loop. Only the first n bytes of record belong to this read; those
    // behind them may be left from an earlier one.
    while (const std::size_t n = file.read(record)) {
        all.append(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(n));
    }
    return all;
}

TEST(PosixFiles, InputNameIsFoundWithoutRegardToCase) {
    struct Case {
        // Files made before the lookup, each holding its own name as content.
        std::vector<std::string> present;
        std::string name;   // normalised
        std::string typed;  // as the user typed it
        std::string found;  // empty: none
        // True when more than one file matches and none of them is an exact match that settles the
        // choice; found is empty then.
        bool several;
    };
    // The name as typed wins over the normalised one, and that one over a match that differs in
    // case. With dup.crl and dup.CRL both present, typing dup.crl finds dup.crl. With clib.crl and
    // CLIB.CRL present, Clib matches both equally and gets neither. The last two cases show that
    // case is ignored in the file name but not in the folder.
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
        // Both folders exist in each case, so the last one looks into an empty sub while the file
        // lies in Sub. This needs a file system that tells names apart by case.
        std::filesystem::create_directory(dir.file("sub"));
        std::filesystem::create_directory(dir.file("Sub"));
        for (const std::string& name : c.present) {
            // With its name as content, the text read back below shows which of several similar
            // files was really opened.
            test::write_file(dir.file(name), name);
        }
        const InputLookup lookup = find_ignoring_case(dir.file(c.name), dir.file(c.typed));
        EXPECT_EQ(lookup.several, c.several) << c.typed;
        // No match and several matches both give an empty path, so there is nothing to open.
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
    // The working directory belongs to the whole process, so it is put back before the temporary
    // folder goes away and other tests run.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    const InputLookup lookup = find_ignoring_case("CLIB.crl", "CLIB.crl");
    std::filesystem::current_path(previous);
    // The result has the spelling found on disk and gains no folder in front, since the name
    // looked up had none.
    EXPECT_EQ(lookup.path, "clib.crl");
}

TEST(PosixFiles, DirectoryIsNoInputFile) {
    TempDir dir;
    std::filesystem::create_directory(dir.file("CLIB.CRL"));
    // open(2) can open a directory for reading, so the refusal must come from open_posix_input.
    // The second name does not exist in that spelling.
    EXPECT_EQ(open_posix_input(dir.file("CLIB.CRL")), nullptr);
    EXPECT_EQ(open_posix_input(dir.file("clib.crl")), nullptr);
}

TEST(PosixFiles, ReadFillsTheSpanUpToTheEndOfTheFile) {
    TempDir dir;
    std::vector<std::uint8_t> content(300);
    for (std::size_t i = 0; i < content.size(); ++i) {
        // The cast keeps the low byte: index 37 gives 259, stored as 3. The pattern repeats only
        // after 256 bytes, so a misplaced piece of the file would show.
        content[i] = static_cast<std::uint8_t>(i * 7);
    }
    test::write_file(dir.file("f.crl"), content);
    const std::unique_ptr<InputFile> file = open_posix_input(dir.file("f.crl"));
    ASSERT_NE(file, nullptr);
    std::array<std::uint8_t, 512> bytes{};
    // One call has to deliver all 300 bytes though the span has room for 512. The next call
    // answers 0 for the end.
    ASSERT_EQ(file->read(bytes), 300U);
    EXPECT_TRUE(std::equal(content.begin(), content.end(), bytes.begin()));
    EXPECT_EQ(file->read(bytes), 0U);
    EXPECT_TRUE(file->close());
    // A second close has nothing left to close and reports false.
    EXPECT_FALSE(file->close());
}

// A pipe and a redirected file are read to their end; closing leaves the
// descriptor open. A terminal and a directory are no source.
TEST(PosixFiles, StandardInputAsASource) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    // The write end is closed right after this, otherwise read_all would wait for more bytes
    // instead of meeting the end.
    ASSERT_EQ(::write(ends[1], "crl", 3), 3);
    ::close(ends[1]);
    {
        const std::unique_ptr<InputFile> in = posix_standard_input(ends[0]);
        ASSERT_NE(in, nullptr);
        EXPECT_EQ(read_all(*in), "crl");
        EXPECT_TRUE(in->close());
    }
    // Had the InputFile closed the descriptor, this close would fail and return -1.
    EXPECT_EQ(::close(ends[0]), 0) << "the descriptor stays open";

    TempDir dir;
    test::write_file(dir.file("f.crl"), "file");
    const int fd = ::open(dir.file("f.crl").c_str(), O_RDONLY);
    const std::unique_ptr<InputFile> in = posix_standard_input(fd);
    ASSERT_NE(in, nullptr);
    // The identity taken from a descriptor equals the one taken from the path, so a redirected
    // file can be recognised as the same file as a named one.
    EXPECT_EQ(in->identity(), posix_identity_of(dir.file("f.crl")));
    EXPECT_EQ(read_all(*in), "file");
    ::close(fd);

    const test::PseudoTerminal terminal;
    EXPECT_EQ(posix_standard_input(terminal.slave), nullptr);
    // Opening the folder itself succeeds, so the nullptr below is the decision of
    // posix_standard_input.
    const int folder = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
    EXPECT_EQ(posix_standard_input(folder), nullptr);
    ::close(folder);
    EXPECT_EQ(posix_standard_input(-1), nullptr);
}

TEST(PosixFiles, CreateEmptiesAnExistingFile) {
    TempDir dir;
    // Longer than the new text, so any bytes that were not cut off would show up behind it.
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
    // One end mark goes, and only from the very end: "abc" with two marks keeps the first, and a
    // mark in front of c stays. The literals are split before the c because c is a hex digit and
    // would otherwise become part of the escape.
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
        // The second write must land behind the first, so the end mark is dealt with once and not
        // at each write.
        EXPECT_TRUE(file->write(bytes_of("+")));
        EXPECT_TRUE(file->close());
        EXPECT_EQ(test::read_file(path), c.after) << (c.before ? c.before : "(missing)");
    }
}

TEST(PosixFiles, OutputFileNameIsUsedAsGiven) {
    TempDir dir;
    test::write_file(dir.file("out.asm"), "kept");
    // Unlike input names, an output name is not matched against other spellings: OUT.ASM becomes a
    // new file and out.asm keeps its text.
    const std::unique_ptr<OutputFile> file = open_posix_output(dir.file("OUT.ASM"), OutputMode::create);
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->close());
    EXPECT_EQ(test::read_file(dir.file("out.asm")), "kept");
    // Missing folders on the way are not created, and a directory cannot be opened for writing.
    EXPECT_EQ(open_posix_output(dir.file("no/such/dir"), OutputMode::create), nullptr);
    EXPECT_EQ(open_posix_output(dir.path(), OutputMode::append), nullptr);
}

// A FIFO under -A is opened write-only: no reader, no open; nothing of its
// bytes is read, and a reader gets all that is written.
TEST(PosixFiles, AppendOpensAFifoWriteOnly) {
    TempDir dir;
    const std::string fifo = dir.file("f");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // O_NONBLOCK lets the read side open before any writer exists. It has to be open first,
    // because a write-only open of a FIFO waits or fails while there is no reader.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const std::unique_ptr<OutputFile> file = open_posix_output(fifo, OutputMode::append);
    ASSERT_NE(file, nullptr);
    // Seven letters and the end mark make the 8 bytes read below; a mark in newly written bytes is
    // passed on.
    EXPECT_TRUE(file->write(bytes_of("listing\x1a")));
    EXPECT_TRUE(file->close());
    char got[16] = {};
    EXPECT_EQ(::read(reader, got, sizeof got), 8);
    EXPECT_EQ(std::string(got), "listing\x1a");
    // On this non-blocking descriptor 0 means that the writer has closed. With a writer still open
    // and nothing to read, the result would be -1.
    EXPECT_EQ(::read(reader, got, sizeof got), 0) << "no writer is left";
    ::close(reader);
}

TEST(PosixFiles, WritingToAFullDeviceFails) {
    if (access("/dev/full", W_OK) != 0) {
        GTEST_SKIP() << "no /dev/full";
    }
    // /dev/full can be opened but refuses each write for lack of space, so the failure has to come
    // from write and not from the open, in both modes.
    for (const OutputMode mode : {OutputMode::create, OutputMode::append}) {
        const std::unique_ptr<OutputFile> file = open_posix_output("/dev/full", mode);
        ASSERT_NE(file, nullptr);
        EXPECT_FALSE(file->write(bytes_of("listing")));
        file->close();
    }
}

// A FIFO whose writer sends a line at a time is read to its end, however
// little each read(2) gives; a directory's read error is no end.
TEST(PosixFiles, AByteSourceTellsTheEndFromAFailure) {
    TempDir dir;
    const std::string fifo = dir.file("f");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string sent;
    for (int i = 0; i < 20; ++i) sent += "\tNOP\t; line " + std::to_string(i) + "\r\n";
    // Opening a FIFO for writing blocks until it is opened for reading, so the writer needs a
    // thread of its own beside open_byte_source.
    std::thread writer([&] {
        const int fd = ::open(fifo.c_str(), O_WRONLY);
        for (std::size_t at = 0; at < sent.size(); at += 13) {
            const std::string piece = sent.substr(at, 13);
            EXPECT_EQ(::write(fd, piece.data(), piece.size()), static_cast<ssize_t>(piece.size()));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ::close(fd);
    });
    const std::unique_ptr<ByteSource> source = open_byte_source(fifo);
    ASSERT_NE(source, nullptr);
    std::vector<std::uint8_t> got(4096);
    // A single call must gather all pieces until the writer closes; returning after the first
    // read(2) would give as little as 13 bytes.
    const ReadResult all = source->read(got);
    writer.join();
    EXPECT_EQ(std::string(got.begin(), got.begin() + static_cast<std::ptrdiff_t>(all.count)), sent);
    EXPECT_FALSE(all.failed);
    EXPECT_EQ(source->read(got).count, 0u);

    EXPECT_EQ(open_byte_source(dir.file("missing")), nullptr);
    // The open succeeds here and the read fails, which is how a failure with count 0 can be told
    // from a plain end, where failed is false.
    const std::unique_ptr<ByteSource> folder = open_byte_source(dir.path());
    ASSERT_NE(folder, nullptr);
    const ReadResult failed = folder->read(got);
    EXPECT_EQ(failed.count, 0u);
    EXPECT_TRUE(failed.failed);
}

// A device or a FIFO is written as it is; nothing is made under a name
// that holds nothing.
TEST(PosixFiles, AnExistingFileIsWrittenAndNoneIsMade) {
    TempDir dir;
    const std::string fifo = dir.file("f");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The reader is opened first and without blocking, so that write_existing_file finds the FIFO
    // with its other end open.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_TRUE(write_existing_file(fifo, bytes_of("CRL")));
    char got[8] = {};
    EXPECT_EQ(::read(reader, got, sizeof got), 3);
    ::close(reader);
    EXPECT_FALSE(write_existing_file(dir.file("missing"), bytes_of("CRL")));
    // Besides reporting false, the call must not leave an empty file under the missing name.
    EXPECT_FALSE(test::file_exists(dir.file("missing")));
    if (access("/dev/full", W_OK) == 0) {
        EXPECT_FALSE(write_existing_file("/dev/full", bytes_of("CRL")));
    }
}

}  // namespace
}  // namespace murke
