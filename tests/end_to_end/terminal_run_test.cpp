// The built program on a terminal, as an interactive shell runs it: the
// pseudo-terminal is the controlling terminal of a session whose leader
// starts murke in a process group of its own in the foreground, then plays a
// scene against it (keys typed, job control), while this process shows the
// screen.
#include <gtest/gtest.h>

#include <csignal>
#include <functional>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "driver/messages.hpp"
#include "platform/pseudo_terminal.hpp"
#include "support/crl_builder.hpp"
#include "support/shown.hpp"
#include "support/temp_dir.hpp"

namespace murke::test {
namespace {

// What the session leader knows while a scene plays.
struct Stage {
    const PseudoTerminal& pty;
    termios normal;  // the terminal's mode before murke started
    pid_t murke;
    int go;          // a byte written here lets the screen take murke's output
};

// A scene answers 0 when everything went as expected, else a code that says what did not.
using Scene = std::function<int(const Stage&)>;

struct Session {
    int leader_status;
    std::string screen;  // without carriage returns
};

bool raw(const Stage& s) { return (mode_of(s.pty.slave).c_lflag & ICANON) == 0; }

bool same_mode(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag;
}

// Polls `condition` for up to five seconds.
bool within_five_seconds(const std::function<bool()>& condition) {
    for (int i = 0; i < 500; ++i) {
        if (condition()) return true;
        usleep(10 * 1000);
    }
    return false;
}

void let_output_flow(const Stage& s) { (void)!write(s.go, "g", 1); }

// murke's end as a shell sees it: exit status, 128 + signal, or 200 when it stopped.
int wait_for_end(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, WUNTRACED) != pid) return 201;
    if (WIFSTOPPED(status)) {
        kill(pid, SIGKILL);
        return 200;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The end of a Ctrl-C scene: murke dies by SIGINT (as a shell needs to see
// it) and the terminal's mode is as it was; else `code` (the status) or
// `code` + 1 (the mode).
int ends_in_order(const Stage& s, int code) {
    if (wait_for_end(s.murke) != 128 + SIGINT) return code;
    return same_mode(s.normal, mode_of(s.pty.slave)) ? 0 : code + 1;
}

bool stopped(pid_t pid) {
    int status = 0;
    return waitpid(pid, &status, WUNTRACED) == pid && WIFSTOPPED(status);
}

// A file whose listing fills any terminal buffer: 60 functions of 2000 NOPs.
void write_long_file(const TempDir& dir) {
    std::vector<FunctionSpec> functions;
    for (int i = 0; i < 60; ++i) functions.push_back({"F" + std::to_string(i), {.code = Bytes(2000, 0x00)}});
    write_file(dir.file("LONG.CRL"), build_crl(functions));
}

// Six functions, the first named with the bytes that clear a screen (ESC [ 2 J).
void write_hostile_names(const TempDir& dir) {
    std::vector<FunctionSpec> functions = {{"\x1b[2J", {}}};
    for (const std::string name : {"B", "C", "D", "E", "F"}) functions.push_back({name, {}});
    write_file(dir.file("NAMES.CRL"), build_crl(functions));
}

// In the leader: a new session on the terminal, `program` (murke, or a shell
// that runs it) in the foreground with standard input and error on the
// terminal and standard output there too, or into a pipe read by a process
// that never reads and ignores Ctrl-C (as a pager that shows its first page).
[[noreturn]] void lead(const PseudoTerminal& pty, const TempDir& dir, const std::vector<std::string>& arguments,
                       bool into_pipe, int go, const Scene& scene, const std::string& program) {
    alarm(20);
    signal(SIGTTOU, SIG_IGN);
    if (setsid() < 0 || ioctl(pty.slave, TIOCSCTTY, 0) != 0) _exit(100);
    const termios normal = mode_of(pty.slave);
    int pipe_fds[2] = {-1, -1};
    if (into_pipe && pipe(pipe_fds) != 0) _exit(101);
    const pid_t murke = fork();
    if (murke == 0) {
        setpgid(0, 0);
        tcsetpgrp(pty.slave, getpid());
        signal(SIGTTOU, SIG_DFL);
        dup2(pty.slave, 0);
        dup2(into_pipe ? pipe_fds[1] : pty.slave, 1);
        dup2(pty.slave, 2);
        if (into_pipe) {
            close(pipe_fds[0]);
            close(pipe_fds[1]);
        }
        if (chdir(dir.path().c_str()) != 0) _exit(126);
        setenv("LC_ALL", "C", 1);
        std::vector<std::string> copies = arguments;
        std::string path = program;
        std::vector<char*> argv = {path.data()};
        for (std::string& a : copies) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(path.c_str(), argv.data());
        _exit(127);
    }
    setpgid(murke, murke);
    if (into_pipe) {
        const pid_t reader = fork();
        if (reader == 0) {
            setpgid(0, murke);
            signal(SIGTTOU, SIG_DFL);
            signal(SIGINT, SIG_IGN);
            close(pipe_fds[1]);
            pause();
            _exit(0);
        }
        setpgid(reader, murke);
        close(pipe_fds[0]);
        close(pipe_fds[1]);
    }
    const int result = scene(Stage{pty, normal, murke, go});
    kill(-murke, SIGKILL);  // the reader
    _exit(result);
}

Session run_in_session(const std::vector<std::string>& arguments, bool into_pipe, const Scene& scene,
                       const std::string& program = MURKE_BINARY) {
    TempDir dir;
    write_long_file(dir);
    write_hostile_names(dir);
    PseudoTerminal pty;
    int go[2];
    EXPECT_EQ(pipe(go), 0);
    const pid_t leader = fork();
    if (leader == 0) lead(pty, dir, arguments, into_pipe, go[1], scene, program);
    close(go[1]);
    pty.close_slave();  // the session's processes hold it
    Session session{-1, {}};
    bool flowing = false;
    for (int status = 0;;) {
        pollfd ready[2] = {{go[0], POLLIN, 0}, {pty.master, static_cast<short>(flowing ? POLLIN : 0), 0}};
        poll(ready, 2, 20);
        if (ready[0].revents & POLLIN) {
            char byte = 0;
            flowing = read(go[0], &byte, 1) == 1 || flowing;
        }
        if (ready[1].revents & POLLIN) (void)take_screen(pty.master, session.screen);
        if (waitpid(leader, &status, WNOHANG) == leader) {
            session.leader_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            break;
        }
    }
    // What was written before the end may still be on its way to the master
    // side, which gives all of it and then hangs up once the last process of
    // the session has gone: no guess at how long the rest may take.
    while (readable_within(pty.master, 5000) && take_screen(pty.master, session.screen)) {
    }
    close(go[0]);
    return session;
}

bool ends_with(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The last lines of the screen, for a failure message.
std::string end_of(const std::string& screen) { return screen.substr(screen.size() > 200 ? screen.size() - 200 : 0); }

const std::string stop_message = [] {
    std::string text = shown(messages::ctrl_c);
    std::erase(text, '\r');
    return text;
}();

// The terminal echoes a typed Ctrl-C as "^C" if its echo is on when it gets
// there, which it checks only after it has sent SIGINT: by then murke may
// have printed its message and given the normal mode back, so the echo of
// the key can follow the message.
bool ends_with_stop_message(const std::string& screen) {
    return ends_with(screen, stop_message) || ends_with(screen, stop_message + "^C");
}

TEST(TerminalRun, CtrlCStopsAConsoleListingInOrder) {
    const Session s = run_in_session({"LONG"}, false, [](const Stage& stage) {
        if (!within_five_seconds([&] { return raw(stage); })) return 1;
        if (mode_of(stage.pty.slave).c_lflag & ECHO) return 2;
        stage.pty.type("\x03");
        let_output_flow(stage);
        return ends_in_order(stage, 3);
    });
    EXPECT_EQ(s.leader_status, 0) << "1: never raw, 2: echo on, 3: status, 4: mode not restored";
    EXPECT_TRUE(ends_with_stop_message(s.screen)) << end_of(s.screen);
    EXPECT_EQ(s.screen.find("\tENDFUNC\n\n\tFUNCTION\tF59\n"), std::string::npos);
}

TEST(TerminalRun, CtrlCEndsAPause) {
    const Session s = run_in_session({"LONG"}, false, [](const Stage& stage) {
        if (!within_five_seconds([&] { return raw(stage); })) return 1;
        stage.pty.type("\x13");
        let_output_flow(stage);
        usleep(300 * 1000);
        int status = 0;
        if (waitpid(stage.murke, &status, WNOHANG) != 0) return 2;
        stage.pty.type("\x03");
        return ends_in_order(stage, 3);
    });
    EXPECT_EQ(s.leader_status, 0) << "1: never raw, 2: not paused, 3: status, 4: mode not restored";
    EXPECT_TRUE(ends_with_stop_message(s.screen)) << end_of(s.screen);
}

// The pager ignores Ctrl-C and reads no more: murke writes nothing more and
// ends at once instead of waiting in a write.
TEST(TerminalRun, CtrlCReachesEveryProgramOfAPipeline) {
    const Session s = run_in_session({"LONG"}, true, [](const Stage& stage) {
        usleep(200 * 1000);  // murke fills the pipe and waits
        if (raw(stage)) return 1;
        stage.pty.type("\x03");
        let_output_flow(stage);
        return ends_in_order(stage, 2);
    });
    EXPECT_EQ(s.leader_status, 0) << "1: raw though writing into a pipe, 2: status, 3: mode changed";
    EXPECT_TRUE(ends_with_stop_message(s.screen)) << end_of(s.screen);
}

// `for f in ...; do murke "$f"; done`: Ctrl-C stops the run in order, and the
// loop with it, because the run ends by SIGINT as the shell expects. Bash,
// because it goes on with a loop whose command ended normally after Ctrl-C.
TEST(TerminalRun, CtrlCStopsAShellLoop) {
    if (access("/bin/bash", X_OK) != 0) GTEST_SKIP() << "no /bin/bash";
    const Session s = run_in_session(
        {"-c", "for f in 1 2; do \"$0\" LONG; echo next; done", MURKE_BINARY}, false,
        [](const Stage& stage) {
            if (!within_five_seconds([&] { return raw(stage); })) return 1;
            stage.pty.type("\x03");
            let_output_flow(stage);
            return ends_in_order(stage, 2);
        },
        "/bin/bash");
    EXPECT_EQ(s.leader_status, 0) << "1: never raw, 2: the shell went on, 3: mode not restored";
    EXPECT_NE(s.screen.find(stop_message), std::string::npos) << end_of(s.screen);
    EXPECT_EQ(s.screen.find("next"), std::string::npos) << end_of(s.screen);
}

TEST(TerminalRun, SuspendedAndContinuedInTheBackgroundItEndsWithoutStopping) {
    const Session s = run_in_session({"LONG"}, false, [](const Stage& stage) {
        if (!within_five_seconds([&] { return raw(stage); })) return 1;
        kill(stage.murke, SIGTSTP);
        if (!stopped(stage.murke)) return 2;
        if (!same_mode(stage.normal, mode_of(stage.pty.slave))) return 3;
        tcsetpgrp(stage.pty.slave, getpgrp());  // bg
        kill(stage.murke, SIGCONT);
        let_output_flow(stage);
        const int end = wait_for_end(stage.murke);
        if (end != 0) return end == 200 ? 4 : 5;
        return same_mode(stage.normal, mode_of(stage.pty.slave)) ? 0 : 6;
    });
    EXPECT_EQ(s.leader_status, 0)
        << "1: never raw, 2: not stopped, 3: stopped raw, 4: stopped again, 5: status, 6: mode at the end";
}

TEST(TerminalRun, CtrlZSuspendsAndTheForegroundTakesRawInputAgain) {
    const Session s = run_in_session({"LONG"}, false, [](const Stage& stage) {
        if (!within_five_seconds([&] { return raw(stage); })) return 1;
        stage.pty.type("\x1a");
        if (!stopped(stage.murke)) return 2;
        if (!same_mode(stage.normal, mode_of(stage.pty.slave))) return 3;
        tcsetpgrp(stage.pty.slave, stage.murke);  // fg
        kill(stage.murke, SIGCONT);
        if (!within_five_seconds([&] { return raw(stage); })) return 4;
        stage.pty.type("\x03");
        let_output_flow(stage);
        return ends_in_order(stage, 5);
    });
    EXPECT_EQ(s.leader_status, 0)
        << "1: never raw, 2: not stopped, 3: stopped raw, 4: not raw again, 5: status, 6: mode at the end";
    EXPECT_TRUE(ends_with_stop_message(s.screen)) << end_of(s.screen);
}

TEST(TerminalRun, NamesCannotDriveTheScreenAndTheListBreaksAfterFiveNames) {
    const auto to_the_end = [](const Stage& stage) {
        let_output_flow(stage);
        return wait_for_end(stage.murke);
    };
    const Session list = run_in_session({"NAMES", "-L"}, false, to_the_end);
    EXPECT_EQ(list.leader_status, 0);
    EXPECT_NE(list.screen.find("\n?[2J\t\tB\t\tC\t\tD\t\tE\t\t\nF\t\t\n\t6 FUNCTION\n"), std::string::npos)
        << end_of(list.screen);
    const Session first = run_in_session({"NAMES"}, false, to_the_end);
    EXPECT_NE(first.screen.find("\tFUNCTION\t?[2J\n"), std::string::npos) << end_of(first.screen);
    EXPECT_EQ(first.screen.find('\x1b'), std::string::npos);
}

TEST(TerminalRun, NormalModeIsKeptAfterEveryEnd) {
    const auto ends_with_status = [](int expected, bool terminate) {
        return [=](const Stage& stage) {
            if (terminate) {
                if (!within_five_seconds([&] { return raw(stage); })) return 1;
                kill(stage.murke, SIGTERM);
            }
            let_output_flow(stage);
            if (wait_for_end(stage.murke) != expected) return 2;
            return same_mode(stage.normal, mode_of(stage.pty.slave)) ? 0 : 3;
        };
    };
    EXPECT_EQ(run_in_session({"LONG"}, false, ends_with_status(0, false)).leader_status, 0) << "the last function";
    EXPECT_EQ(run_in_session({"MISSING"}, false, ends_with_status(1, false)).leader_status, 0) << "an error";
    EXPECT_EQ(run_in_session({"LONG"}, false, ends_with_status(128 + SIGTERM, true)).leader_status, 0) << "SIGTERM";
}

}  // namespace
}  // namespace murke::test
