// The suites that a Windows build leaves out, each skipped with its reason.
#include <gtest/gtest.h>

namespace murke::test {
namespace {

// The two literals join into one string with no space at its end, so text streamed after it has to
// begin with its own.
constexpr const char* posix_layer = "tests the POSIX platform layer; the Windows one is tested by WindowsFiles, "
                                    "WindowsText and WindowsProgram";

// GTEST_SKIP returns from the test body and reports the streamed text as the reason, so the
// suite's name still appears in a Windows run instead of vanishing from it.
TEST(Console, PosixOnly) { GTEST_SKIP() << posix_layer; }
TEST(KeyboardTest, PosixOnly) { GTEST_SKIP() << posix_layer; }
TEST(PosixFiles, PosixOnly) { GTEST_SKIP() << posix_layer; }
TEST(TerminalEnd, PosixOnly) { GTEST_SKIP() << posix_layer << " (termios on a pseudo-terminal)"; }
// This suite and those below give reasons of their own instead of posix_layer, because what keeps
// them off Windows is how the test is set up: a pseudo-terminal, a FIFO, a child's descriptors or
// a Linux tool.
TEST(TerminalRun, PosixOnly) {
    GTEST_SKIP() << "plays job control against the program on a pseudo-terminal; the keys of murke.exe are "
                    "tested by WineConsole in the Linux suite, wine on a pseudo-terminal";
}
TEST(WineConsole, PosixOnly) { GTEST_SKIP() << "drives wine on a pseudo-terminal from Linux"; }
TEST(UnixTool, PosixOnly) { GTEST_SKIP() << "pipes, signals and closed descriptors of a Unix tool"; }
TEST(UserFiles, PosixOnly) {
    GTEST_SKIP() << "symbolic links, FIFOs, file-size limits and permissions set up in the child process; the "
                    "same-file refusals on Windows are tested by WindowsProgram";
}
TEST(OutputOnce, PosixOnly) {
    GTEST_SKIP() << "replaces the output file and feeds a FIFO while the POSIX platform runs";
}
TEST(StandardInput, PosixOnly) {
    GTEST_SKIP() << "pipes and redirections set up in the child process; standard input on Windows is tested by "
                    "WindowsProgram";
}
TEST(Decoding, PosixOnly) { GTEST_SKIP() << "runs binutils' objdump, a Linux program; the Linux suite does"; }
TEST(RoundTrip, PosixOnly) { GTEST_SKIP() << "runs pasmo, a Linux program; the Linux suite does"; }
TEST(SystemCalls, PosixOnly) { GTEST_SKIP() << "counts the system calls of runs with strace; the Linux suite does"; }

}  // namespace
}  // namespace murke::test
