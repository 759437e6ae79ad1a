// The Windows program on a console, as far as wine can show it: wine on a
// pseudo-terminal makes a console of it. Runs when MURKE_WINDOWS_PROGRAM names a
// murke.exe (.ci/windows sets it), with the wine prefix of WINEPREFIX.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "driver/messages.hpp"
#include "platform/pseudo_terminal.hpp"
#include "proof/external_tool.hpp"
#include "support/crl_builder.hpp"
#include "support/temp_dir.hpp"

namespace murke::test {
namespace {

// What wine gives its parent as the status of a program that ended with
// STATUS_CONTROL_C_EXIT (0xC000013A): the low byte.
constexpr int control_c_exit_status = 0x3A;

// Bytes the terminal shows within `ms` milliseconds, read a little at a time
// so that the console's writes, and so murke's, wait for the reader and the
// run is still going when a key is typed.
std::size_t shown_within(const PseudoTerminal& pty, int ms, std::string& screen) {
    const std::size_t before = screen.size();
    for (int waited = 0; waited < ms; waited += 20) {
        if (readable_within(pty.master, 0)) {
            char chunk[2048];
            const ssize_t n = read(pty.master, chunk, sizeof chunk);
            if (n > 0) screen.append(chunk, static_cast<std::size_t>(n));
        }
        usleep(20 * 1000);
    }
    return screen.size() - before;
}

struct WineRun {
    pid_t wine;
    std::string screen;
};

// Starts `wine murke.exe LONG` as the session leader of the terminal, its
// standard output on the terminal or into `output`, and waits until the
// listing has begun (into a pipe: a moment).
WineRun start(const PseudoTerminal& pty, const TempDir& dir, const std::string& wine, const std::string& program,
              int output = -1) {
    const pid_t child = fork();
    if (child == 0) {
        if (setsid() < 0 || ioctl(pty.slave, TIOCSCTTY, 0) != 0) _exit(100);
        for (int fd = 0; fd <= 2; ++fd) dup2(pty.slave, fd);
        if (output >= 0) dup2(output, 1);
        if (chdir(dir.path().c_str()) != 0) _exit(126);
        setenv("WINEDEBUG", "-all", 1);
        execl(wine.c_str(), wine.c_str(), program.c_str(), "LONG", static_cast<char*>(nullptr));
        _exit(127);
    }
    WineRun run{child, {}};
    if (output >= 0) {
        (void)shown_within(pty, 2000, run.screen);
        return run;
    }
    for (int tries = 0; tries < 500 && run.screen.find("FUNCTION") == std::string::npos; ++tries) {
        (void)shown_within(pty, 20, run.screen);
    }
    return run;
}

int end_of(WineRun& run, const PseudoTerminal& pty) {
    int status = 0;
    for (int tries = 0; tries < 250 && waitpid(run.wine, &status, WNOHANG) == 0; ++tries) {
        (void)shown_within(pty, 20, run.screen);
    }
    if (waitpid(run.wine, &status, WNOHANG) == 0) {
        kill(run.wine, SIGKILL);
        waitpid(run.wine, &status, 0);
        return -1;
    }
    while (readable_within(pty.master, 200) && take_screen(pty.master, run.screen)) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Ctrl-C on the terminal reaches wine as SIGINT, which wine's console
// passes on as CTRL_C_EVENT. (Typed Ctrl-S and Ctrl-Q cannot be shown here:
// wine leaves the terminal in line mode while a program writes, and hands on
// no key until a line ends.) The listing goes to the terminal, or into a
// pipe whose reader never reads, where murke waits in a write.
TEST(WineConsole, CtrlCStopsInOrderWithTheStatusOfAControlCExit) {
    const char* program = std::getenv("MURKE_WINDOWS_PROGRAM");
    if (program == nullptr) GTEST_SKIP() << "MURKE_WINDOWS_PROGRAM names no murke.exe (.ci/windows sets it)";
    MURKE_REQUIRE_TOOL(wine, "wine");
    TempDir dir;
    std::vector<FunctionSpec> functions;
    for (int i = 0; i < 60; ++i) functions.push_back({"F" + std::to_string(i), {.code = Bytes(2000, 0x00)}});
    write_file(dir.file("LONG.CRL"), build_crl(functions));
    const std::string stop_message = messages::in_charset(MessageCharset::utf8, "^C ｶﾞ ｵｻﾚﾀｶﾗ ﾔﾒﾙﾈ｡");
    for (const bool into_pipe : {false, true}) {
        PseudoTerminal pty;
        const termios normal = mode_of(pty.slave);
        int never_read[2] = {-1, -1};
        ASSERT_EQ(pipe(never_read), 0);
        WineRun run = start(pty, dir, wine, program, into_pipe ? never_read[1] : -1);
        close(never_read[1]);
        ASSERT_TRUE(into_pipe || run.screen.find("FUNCTION") != std::string::npos) << run.screen;
        pty.type("\x03");
        EXPECT_EQ(end_of(run, pty), control_c_exit_status) << into_pipe;
        EXPECT_NE(run.screen.find(stop_message), std::string::npos) << into_pipe;
        EXPECT_EQ(run.screen.find(" F59"), std::string::npos);  // wine shows tabs as spaces
        expect_same_mode(normal, mode_of(pty.slave));
        close(never_read[0]);
    }
}

}  // namespace
}  // namespace murke::test
