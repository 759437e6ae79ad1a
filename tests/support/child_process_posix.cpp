// run_program on POSIX: fork, exec and a poll over both pipes.
#include "support/run_helpers.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace murke::test {

// The child's text is collected until both pipes reach their end, and only then is its exit status
// taken. `arguments` must not be empty, since its first entry is the path to execute.
ProcessResult run_program(const std::vector<std::string>& arguments, const std::string& directory,
                          const std::string& locale, const std::function<void()>& prepare) {
    int out_fds[2];
    int err_fds[2];
    if (pipe(out_fds) != 0 || pipe(err_fds) != 0) throw std::runtime_error("pipe");
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork");
    if (child == 0) {
        dup2(out_fds[1], 1);
        dup2(err_fds[1], 2);
        for (const int fd : {out_fds[0], out_fds[1], err_fds[0], err_fds[1]}) close(fd);
        const int null_fd = open("/dev/null", O_RDONLY);
        dup2(null_fd, 0);
        // A failed chdir shows up as status 126 and a failed execv as 127, so the caller sees an
        // ordinary result rather than an exception.
        if (chdir(directory.c_str()) != 0) _exit(126);
        setenv("LC_ALL", locale.c_str(), 1);
        // Runs in the child after the redirections, so what it changes in the process leaves the
        // test process alone.
        if (prepare) prepare();
        // execv takes non-const pointers, so argv points into these copies, which must stay
        // unchanged until the call.
        std::vector<std::string> copies = arguments;
        std::vector<char*> argv;
        for (std::string& a : copies) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    // While the parent held a write end, read would never report the end of the pipe and the loop
    // below would not finish.
    close(out_fds[1]);
    close(err_fds[1]);
    ProcessResult result{0, {}, {}};
    // Both pipes are watched together, because a child blocked on one full pipe would never close
    // the other.
    pollfd streams[2] = {{out_fds[0], POLLIN, 0}, {err_fds[0], POLLIN, 0}};
    std::string* texts[2] = {&result.out, &result.err};
    for (int open_streams = 2; open_streams > 0;) {
        if (poll(streams, 2, -1) < 0) continue;
        for (int i = 0; i < 2; ++i) {
            if (streams[i].fd < 0 || streams[i].revents == 0) continue;
            char buffer[4096];
            const ssize_t n = read(streams[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                texts[i]->append(buffer, static_cast<std::size_t>(n));
            } else {
                close(streams[i].fd);
                // poll ignores entries with a negative descriptor, so a finished stream is not
                // reported again.
                streams[i].fd = -1;
                --open_streams;
            }
        }
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child killed by signal 9 gives 128 + 9 = 137.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

}  // namespace murke::test
