// The Windows program on a console, as far as wine can show it: wine on a
// pseudo-terminal makes a console of it. Runs when MURKE_WINDOWS_PROGRAM names a
// murke.exe (.ci/windows sets it), with the wine prefix of WINEPREFIX.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "driver/messages.hpp"
#include "platform/pseudo_terminal.hpp"
#include "proof/external_tool.hpp"
#include "support/crl_builder.hpp"
#include "support/run_helpers.hpp"
#include "support/sample_crl.hpp"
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
    // Up to 30 s: the first wine program after wineboot may take long to
    // start on a loaded machine.
    for (int tries = 0; tries < 1500 && run.screen.find("FUNCTION") == std::string::npos; ++tries) {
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

// Standard streams set up the Unix way, which wine hands to murke.exe as
// its standard handles: each run of murke.exe gives the status, messages and
// listing (CR LF as LF) of the Linux murke in the C locale, whose messages
// are Shift-JIS as those of wine's console code page. (A closed standard
// output and one into the input are tested by WindowsProgram: wine makes
// neither out from a Unix descriptor.)
TEST(WineConsole, StandardStreamsAreTakenAsByTheLinuxProgram) {
    const char* program = std::getenv("MURKE_WINDOWS_PROGRAM");
    if (program == nullptr) GTEST_SKIP() << "MURKE_WINDOWS_PROGRAM names no murke.exe (.ci/windows sets it)";
    MURKE_REQUIRE_TOOL(wine, "wine");
    TempDir dir;
    write_file(dir.file("HELLO.CRL"), sample_crl());
    write_file(dir.file("OTHER.CRL"), sample_crl());
    ASSERT_EQ(symlink("OTHER.CRL", dir.file("link.asm").c_str()), 0);
    const std::string input = dir.file("HELLO.CRL");
    const auto standard = [](int fd, const std::string& path, int flags) {
        return [fd, path, flags] {
            const int opened = open(path.c_str(), flags);
            if (opened < 0 || dup2(opened, fd) < 0) _exit(125);
        };
    };
    const auto gone_reader = [] {
        int ends[2];
        if (pipe(ends) != 0 || dup2(ends[1], 1) < 0) _exit(125);
        close(ends[0]);
    };
    const auto piped_input = [input] {
        int ends[2];
        if (pipe(ends) != 0) _exit(125);
        if (fork() == 0) {
            const std::string bytes = read_file(input);
            _exit(write(ends[1], bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) ? 0 : 1);
        }
        dup2(ends[0], 0);
        close(ends[0]);
        close(ends[1]);
    };
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        std::function<void()> prepare;
        int status;
    };
    const std::vector<Case> cases = {
        {"the CRL file from a pipe", {"-"}, piped_input, 0},
        {"the CRL file redirected", {"-"}, standard(0, input, O_RDONLY), 0},
        {"standard output on a full disk", {"HELLO"}, standard(1, "/dev/full", O_WRONLY), 1},
        {"standard output a pipe without reader", {"HELLO"}, gone_reader, 1},
        {"an output file that links to an object file", {"HELLO", "link.asm"}, {}, 1},
    };
    for (const Case& c : cases) {
        std::vector<std::string> linux_command = {MURKE_BINARY};
        std::vector<std::string> windows_command = {wine, program};
        linux_command.insert(linux_command.end(), c.arguments.begin(), c.arguments.end());
        windows_command.insert(windows_command.end(), c.arguments.begin(), c.arguments.end());
        const ProcessResult linux = run_program(linux_command, dir.path(), "C", c.prepare);
        ProcessResult windows = run_program(windows_command, dir.path(), "C", [&] {
            setenv("WINEDEBUG", "-all", 1);
            if (c.prepare) c.prepare();
        });
        std::erase(windows.out, '\r');
        EXPECT_EQ(linux.status, c.status) << c.what;
        EXPECT_EQ(windows.status, linux.status) << c.what;
        EXPECT_EQ(windows.err, linux.err) << c.what;
        EXPECT_EQ(windows.out, linux.out) << c.what;
    }
    EXPECT_EQ(read_file(dir.file("HELLO.CRL")), read_file(dir.file("OTHER.CRL")));
}

}  // namespace
}  // namespace murke::test
