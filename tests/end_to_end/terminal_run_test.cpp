// The built program with its keyboard on a pseudo-terminal: keys typed
// before the run, and the terminal's mode after every kind of end.
#include <gtest/gtest.h>

#include <csignal>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "driver/messages.hpp"
#include "platform/pseudo_terminal.hpp"
#include "support/temp_dir.hpp"
#include "support/crl_builder.hpp"

namespace murke::test {
namespace {

struct Child {
    pid_t pid;
    int out;  // the read end of the child's standard output
};

// Starts murke in `dir` with standard input on the terminal and standard
// output into a pipe that the caller reads (or leaves full to hold the run).
Child start_on_terminal(const PseudoTerminal& pty, const std::vector<std::string>& arguments, const TempDir& dir) {
    int out[2];
    EXPECT_EQ(pipe(out), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        alarm(20);
        dup2(pty.slave, 0);
        dup2(out[1], 1);
        close(out[0]);
        close(out[1]);
        if (chdir(dir.path().c_str()) != 0) _exit(126);
        std::vector<std::string> copies = arguments;
        std::string program = MURKE_BINARY;
        std::vector<char*> argv = {program.data()};
        for (std::string& a : copies) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(out[1]);
    return {pid, out[0]};
}

std::string drain(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    close(fd);
    return text;
}

int wait_for(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A file long enough that its listing fills a pipe: 40 functions of 400 NOPs.
void write_long_file(const TempDir& dir) {
    std::vector<FunctionSpec> functions;
    for (int i = 0; i < 40; ++i) functions.push_back({"F" + std::to_string(i), {.code = Bytes(400, 0x00)}});
    write_file(dir.file("LONG.CRL"), build_crl(functions));
}

TEST(TerminalRun, CtrlCTypedBeforeTheRunStopsItInOrder) {
    TempDir dir;
    write_long_file(dir);
    PseudoTerminal pty;
    termios raw = mode_of(pty.slave);
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ISIG | ECHO);
    raw.c_iflag &= ~static_cast<tcflag_t>(IXON);
    ASSERT_EQ(tcsetattr(pty.slave, TCSANOW, &raw), 0);
    pty.type("x\x03");
    const Child child = start_on_terminal(pty, {"LONG"}, dir);
    const std::string out = drain(child.out);
    EXPECT_EQ(wait_for(child.pid), 0);
    const std::string stop(messages::ctrl_c);
    ASSERT_GE(out.size(), stop.size());
    EXPECT_EQ(out.substr(out.size() - stop.size()), stop);
    EXPECT_EQ(out.find("\tENDFUNC\n"), std::string::npos);
    expect_same_mode(raw, mode_of(pty.slave));
}

TEST(TerminalRun, NormalModeIsKeptAfterEveryEnd) {
    TempDir dir;
    write_long_file(dir);
    PseudoTerminal pty;
    const termios normal = mode_of(pty.slave);

    Child child = start_on_terminal(pty, {"LONG"}, dir);
    (void)drain(child.out);
    EXPECT_EQ(wait_for(child.pid), 0);
    expect_same_mode(normal, mode_of(pty.slave));

    child = start_on_terminal(pty, {"MISSING"}, dir);
    (void)drain(child.out);
    EXPECT_EQ(wait_for(child.pid), 1);
    expect_same_mode(normal, mode_of(pty.slave));

    // The run blocks on its full output pipe until it is terminated.
    child = start_on_terminal(pty, {"LONG"}, dir);
    char first = 0;
    ASSERT_EQ(read(child.out, &first, 1), 1);
    usleep(100 * 1000);
    kill(child.pid, SIGTERM);
    EXPECT_EQ(wait_for(child.pid), 128 + SIGTERM);
    close(child.out);
    expect_same_mode(normal, mode_of(pty.slave));
}

}  // namespace
}  // namespace murke::test
