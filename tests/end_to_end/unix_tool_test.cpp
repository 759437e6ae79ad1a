// The built program as a Unix tool: the listing alone on standard output,
// messages on standard error in the locale's character set, help and version,
// the name the user typed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "driver/messages.hpp"
#include "platform/pseudo_terminal.hpp"
#include "support/run_helpers.hpp"
#include "support/sample_crl.hpp"
#include "support/shown.hpp"
#include "support/temp_dir.hpp"

namespace murke::test {
namespace {

// The banner and this line together open the program's messages. A run that lists adds one more
// newline as a blank line, while the version output ends right after this text, so the tests
// append that newline themselves where it belongs.
const std::string credit = "\t\t\t(C) 2026 MURKE-x developers\n";

// Joins the pieces in the order the help prints them and converts each piece by itself. The order
// matters because the result is compared with the whole of standard output: usage_complete stands
// between the twelfth and thirteenth pieces, and the credit closes the text.
std::string usage_in(MessageCharset charset) {
    std::string text;
    for (const std::string_view piece :
         {messages::usage_1, messages::usage_2, messages::usage_3, messages::usage_4, messages::usage_5,
          messages::usage_6, messages::usage_7, messages::usage_8, messages::usage_9, messages::usage_10,
          messages::usage_11, messages::usage_12, messages::usage_complete, messages::usage_13, messages::credit}) {
        text += messages::in_charset(charset, piece);
    }
    return text;
}

TEST(UnixTool, ListingAloneOnStandardOutputEverythingElseOnStandardError) {
    TempDir dir;
    write_file(dir.file("HELLO.CRL"), sample_crl());
    const ProcessResult listed = run_binary({"HELLO", "--GREET"}, dir.path());
    EXPECT_EQ(listed.status, 0);
    // Sixteen characters make up exactly this heading: a tab, the eight letters of FUNCTION, a
    // tab, the five letters of GREET and the newline. The check therefore also proves that no
    // banner precedes the listing on standard output.
    EXPECT_EQ(listed.out.substr(0, 16), "\tFUNCTION\tGREET\n");
    EXPECT_EQ(listed.err, shown(messages::banner) + credit + "\n");

    const ProcessResult missing = run_binary({"nosuch"}, dir.path());
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "");
    // The message shows the name as the program completed it: the last three letters in upper case
    // and .CRL added, so nosuch becomes nosUCH.CRL. No banner comes before this error.
    EXPECT_EQ(missing.err, shown(messages::input_not_opened, "nosUCH.CRL"));
}

TEST(UnixTool, MessagesInTheLocalesCharacterSetTheListingNever) {
    TempDir dir;
    // A string of half-width katakana behind a RET, listed with -K.
    write_file(dir.file("KANA.CRL"), build_crl({{"K", {.code = {0xC9, 0xB1, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6, 0xB7,
                                                                 0xB8, 0xB9, 0xBA, 0x00}}}}));
    // The same command runs in two locales. Standard error has to differ between them, as the
    // message text itself in UTF-8 and its converted form in C, while standard output has to match
    // byte for byte.
    const ProcessResult utf8 = run_binary({"KANA", "-K"}, dir.path(), "C.UTF-8");
    const ProcessResult c = run_binary({"KANA", "-K"}, dir.path(), "C");
    EXPECT_EQ(utf8.err, std::string(messages::banner) + credit + "\n");
    EXPECT_EQ(c.err, shown(messages::banner) + credit + "\n");
    EXPECT_EQ(utf8.out, c.out) << "the listing is the file's bytes in every locale";
    // Comparing the two runs would not notice a conversion made in both, so the raw bytes from the
    // file are looked for as well.
    EXPECT_NE(c.out.find("'\xB1\xB2\xB3"), std::string::npos);
    // A name inside a message is the user's bytes, unconverted.
    const std::string name = "\xEF\xBD\xB1";  // UTF-8 ｱ
    const ProcessResult missing = run_binary({name}, dir.path(), "C");
    EXPECT_EQ(missing.err, shown(messages::input_not_opened, name + ".CRL"));
}

TEST(UnixTool, HelpAndVersionAsTheFirstArgument) {
    TempDir dir;
    write_file(dir.file("HELLO.CRL"), sample_crl());
    // Help is checked in UTF-8 and the version below in the C locale, so the two loops cover both
    // character sets. Both texts were asked for, so they go to standard output, with status 0 and
    // nothing on standard error.
    for (const std::string help : {"--help", "-h", "-?"}) {
        const ProcessResult r = run_binary({help}, dir.path(), "C.UTF-8");
        EXPECT_EQ(r.status, 0) << help;
        EXPECT_EQ(r.out, usage_in(MessageCharset::utf8)) << help;
        EXPECT_EQ(r.err, "") << help;
    }
    for (const std::string version : {"--version", "-V"}) {
        const ProcessResult r = run_binary({version}, dir.path(), "C");
        EXPECT_EQ(r.status, 0) << version;
        EXPECT_EQ(r.out, shown(messages::banner) + credit) << version;
        EXPECT_EQ(r.err, "") << version;
    }
    // After the file name --help is the function HELP.
    const ProcessResult r = run_binary({"HELLO", "--help"}, dir.path());
    // The option is taken as a function name in upper case, and the sample has no HELP, so the run
    // fails with status 1 instead of printing the help.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(shown(messages::function_not_found, "HELP")), std::string::npos);
}

TEST(UnixTool, TheNameAsTypedWinsAmongCaseVariants) {
    TempDir dir;
    // The two files differ only in case, so the test needs a file system that keeps such names
    // apart. Their functions are named differently to show which file was read.
    write_file(dir.file("dupx.crl"), build_crl({{"LOWER", {.code = {0x00}}}}));
    write_file(dir.file("DUPX.CRL"), build_crl({{"UPPER", {.code = {0x00}}}}));
    EXPECT_EQ(run_binary({"dupx.crl"}, dir.path()).out.substr(0, 16), "\tFUNCTION\tLOWER\n");
    EXPECT_EQ(run_binary({"DUPX.CRL"}, dir.path()).out.substr(0, 16), "\tFUNCTION\tUPPER\n");
    // The completed name dUPX.CRL equals neither file exactly but matches both when case is
    // ignored. With no exact match to prefer, the program refuses to choose.
    const ProcessResult several = run_binary({"dupx"}, dir.path());  // dUPX.CRL
    EXPECT_EQ(several.status, 1);
    EXPECT_EQ(several.err, shown(messages::several_matches, "dUPX.CRL"));
}

// Both streams on one terminal show in the order they were written.
TEST(UnixTool, OneTerminalShowsBothStreamsInOrder) {
    TempDir dir;
    // The second function is cut off by the end of the file.
    Bytes file = directory_bytes({"A", "B"}, {0x300, 0x308});
    // Padding up to 0x300 puts the first appended byte at A's offset. The ten bytes then fill
    // 0x300 to 0x309, so B, which starts at 0x308, has only two bytes before the file ends.
    file.resize(0x300, 0);
    file.insert(file.end(), {0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05});
    write_file(dir.file("T.CRL"), file);
    PseudoTerminal pty;
    const pid_t child = fork();
    if (child == 0) {
        // A pending alarm survives exec, so a program that hangs is ended by SIGALRM after ten
        // seconds.
        alarm(10);
        for (int fd = 0; fd <= 2; ++fd) dup2(pty.slave, fd);
        if (chdir(dir.path().c_str()) != 0) _exit(126);
        setenv("LC_ALL", "C", 1);
        execl(MURKE_BINARY, MURKE_BINARY, "T", static_cast<char*>(nullptr));
        _exit(127);
    }
    std::string screen;
    // The screen is drained before the child is reaped, since a child blocked on a full terminal
    // buffer would never exit.
    while (readable_within(pty.master, 2000) && take_screen(pty.master, screen)) {
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    // The heading of B comes before the error because the cut is met only after the listing of B
    // has begun. Text from standard output left in a buffer would show up after the message
    // instead.
    EXPECT_EQ(screen, shown(messages::banner) + credit + "\n" +
                          "\tFUNCTION\tA\n\t;size 1\n\tNOP\n\tENDFUNC\n\n\tFUNCTION\tB\n" +
                          shown(messages::file_cut_off, "T.CRL"));
}

}  // namespace
}  // namespace murke::test

namespace murke::test {
namespace {

// A locale that is not installed still names its character set; one whose
// messages part alone is missing keeps the character set of the rest.
TEST(UnixTool, MessagesFollowTheCharacterSetOfALocaleThatIsNotInstalled) {
    TempDir dir;
    struct Case {
        std::vector<std::pair<std::string, std::string>> environment;
        MessageCharset charset;
    };
    // The cases cover the spelling utf8 with a modifier, LC_CTYPE taking precedence over LANG, and
    // a missing LC_MESSAGES locale beside a usable LANG. Another character set, POSIX, or a name
    // without a character set all give Shift-JIS.
    const std::vector<Case> cases = {
        {{{"LANG", "xx_YY.UTF-8"}}, MessageCharset::utf8},
        {{{"LANG", "xx_YY.utf8@euro"}}, MessageCharset::utf8},
        {{{"LC_CTYPE", "xx_YY.UTF-8"}, {"LANG", "C"}}, MessageCharset::utf8},
        {{{"LANG", "C.UTF-8"}, {"LC_MESSAGES", "xx_YY.UTF-8"}}, MessageCharset::utf8},
        {{{"LANG", "xx_YY.EUC-JP"}}, MessageCharset::shift_jis},
        {{{"LANG", "POSIX"}}, MessageCharset::shift_jis},
        {{{"LANG", "xx_YY"}}, MessageCharset::shift_jis},
    };
    for (const Case& c : cases) {
        const ProcessResult r = run_binary({"nosuch"}, dir.path(), "C", [&] {
            // LC_ALL overrides every other locale variable, so it has to go before the variables
            // of the case can have an effect.
            unsetenv("LC_ALL");
            for (const auto& [variable, value] : c.environment) setenv(variable.c_str(), value.c_str(), 1);
        });
        EXPECT_EQ(r.err, messages::in_charset(c.charset, messages::input_not_opened, "nosUCH.CRL"))
            << c.environment.front().second;
    }
}

}  // namespace
}  // namespace murke::test
