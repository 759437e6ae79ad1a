// Files through CreateFileW: binary reads, identities, what is no disk file, the end mark.
#include "platform/windows/windows_files.hpp"

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <span>

#include "support/temp_dir.hpp"

namespace murke::test {
namespace {

// One read call of at most 64 bytes, which is more than the tests here put in a file; longer
// contents would come back cut. The count returned by read drops the unused zeros, so a read at
// the end of the file gives "".
std::string read_all(InputFile& file) {
    std::string bytes(64, '\0');
    const std::size_t n = file.read(std::span(reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size()));
    return bytes.substr(0, n);
}

// Callers pass a temporary from open_windows_output, which is destroyed at the end of that
// statement, so the output object is gone before the next line reads the file back.
void write_text(OutputFile& file, std::string_view text) {
    EXPECT_TRUE(file.write(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())));
}

TEST(WindowsFiles, InputIsReadInBinaryPastEndMarksAndCarriageReturns) {
    TempDir dir;
    // The length is given because the literal holds a zero byte: built from the pointer alone, the
    // string would stop after B and the test would lose its last two bytes.
    const std::string bytes("A\x1A\r\nB\0C", 7);
    write_file(dir.file("T.CRL"), bytes);
    auto file = open_windows_input(dir.file("T.CRL"));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(read_all(*file), bytes);
    // A second read at the end yields no bytes, which also shows that the first one took the whole
    // file.
    EXPECT_EQ(read_all(*file), "");
    EXPECT_TRUE(file->close());
}

TEST(WindowsFiles, OnlyADiskFileIsAnInput) {
    TempDir dir;
    EXPECT_EQ(open_windows_input("NUL"), nullptr);
    EXPECT_EQ(open_windows_input("NUL.CRL"), nullptr);  // a device name takes any extension
    EXPECT_EQ(open_windows_input(dir.path()), nullptr);
    EXPECT_EQ(open_windows_input(dir.file("MISSING.CRL")), nullptr);
}

TEST(WindowsFiles, IdentityTellsLinksAndCaseVariantsFromOtherFiles) {
    TempDir dir;
    write_file(dir.file("STONE.CRL"), "stone");
    write_file(dir.file("other.asm"), "other");
    // A hard link is a second directory entry for the same file, so both names must give one
    // identity although the names share nothing.
    std::filesystem::create_hard_link(dir.file("STONE.CRL"), dir.file("hard.asm"));
    const auto stone = windows_identity_of(dir.file("STONE.CRL"));
    ASSERT_TRUE(stone.has_value());
    EXPECT_NE(stone->inode, 0u);
    // Windows looks names up without regard to case, so this spelling reaches STONE.CRL.
    EXPECT_EQ(windows_identity_of(dir.file("stone.crl")), stone);
    EXPECT_EQ(windows_identity_of(dir.file("hard.asm")), stone);
    EXPECT_NE(windows_identity_of(dir.file("other.asm")), stone);
    EXPECT_FALSE(windows_identity_of(dir.file("missing.asm")).has_value());
    auto input = open_windows_input(dir.file("Stone.Crl"));
    ASSERT_NE(input, nullptr);
    // The identity taken from an open input must equal the one taken by name; otherwise an input
    // could not be compared with an output known only by its name.
    EXPECT_EQ(input->identity(), *stone);
}

TEST(WindowsFiles, OutputModesCreateAndAppendAfterOneEndMark) {
    TempDir dir;
    const std::string name = dir.file("out.asm");
    write_file(name, "old");
    // Create replaces "old" and writes the bytes as they are, both end marks included.
    write_text(*open_windows_output(name, OutputMode::create), "x\x1A\x1A");
    EXPECT_EQ(read_file(name), "x\x1A\x1A");
    // Append takes off a single end mark: of the two behind x, the last gives way to y and the
    // first stays as data.
    write_text(*open_windows_output(name, OutputMode::append), "y");
    EXPECT_EQ(read_file(name), "x\x1Ay");
    // The file now ends in y, so nothing is taken off, and the 1A in the middle is left alone.
    write_text(*open_windows_output(name, OutputMode::append), "z");
    EXPECT_EQ(read_file(name), "x\x1Ayz");
    write_text(*open_windows_output(dir.file("new.asm"), OutputMode::append), "n");
    EXPECT_EQ(read_file(dir.file("new.asm")), "n");
    // A device is opened write-only, and nothing is read from it.
    auto device = open_windows_output("NUL", OutputMode::append);
    ASSERT_NE(device, nullptr);
    write_text(*device, "gone");
    // The folders on the way are not made for the caller; the open fails with a null pointer.
    EXPECT_EQ(open_windows_output(dir.file("no/such/folder"), OutputMode::create), nullptr);
}

TEST(WindowsFiles, ResolvedNameFollowsALinkAndKeepsANameWithoutFile) {
    TempDir dir;
    write_file(dir.file("T.CRL"), "t");
    EXPECT_EQ(windows_resolved_name(dir.file("missing.asm")), dir.file("missing.asm"));
    // Only the end is compared, since a resolved path may spell its front differently from the
    // temporary folder's name.
    EXPECT_TRUE(windows_resolved_name(dir.file("T.CRL")).ends_with("T.CRL"));
    const std::wstring target = std::filesystem::path(dir.file("T.CRL")).wstring();
    const std::wstring link = std::filesystem::path(dir.file("link.asm")).wstring();
    // Wine 8 answers success and makes no link; its links are tested by WineConsole.
    if (!CreateSymbolicLinkW(link.c_str(), target.c_str(), SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) ||
        !windows_file_exists(dir.file("link.asm"))) {
        GTEST_SKIP() << "no symbolic link made here";
    }
    EXPECT_TRUE(windows_resolved_name(dir.file("link.asm")).ends_with("T.CRL")) << windows_resolved_name(dir.file("link.asm"));
}

TEST(WindowsFiles, NamesAreUtf8) {
    TempDir dir;
    // Spelled as UTF-8 bytes, three for each character, so the narrow string does not depend on
    // the compiler's execution character set.
    const std::string name = dir.file("\xE3\x83\x87\xE3\x83\xBC\xE3\x82\xBF.CRL");  // データ.CRL
    write_text(*open_windows_output(name, OutputMode::create), "data");
    EXPECT_TRUE(windows_file_exists(name));
    // The name is looked up again through a char8_t path, apart from the functions under test: if
    // they mangled it the same way on writing and on reading, the other checks would still pass.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(dir.path()) / std::filesystem::path(u8"データ.CRL")));
    auto input = open_windows_input(name);
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(read_all(*input), "data");
}

}  // namespace
}  // namespace murke::test
