/*
 * Turns a module or a command line into text that a test can compare. The listing helpers build a
 * CRL file holding one function F; one takes it through the whole driver on a fake platform, the
 * other through the library into a string sink. Both end in the same trimming, so their lines can
 * be compared directly, and a listing without its closing line or a file that does not load gives
 * a text in parentheses. The process helpers fork a child and gather its two output streams
 * through pipes.
 */
#include "support/run_helpers.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <string_view>

#include "driver/start_up.hpp"
#include "murke/crl_file.hpp"

namespace murke::test {

RunResult run_in_process(FakePlatform& platform, const std::vector<std::string>& arguments) {
    const int status = run_murke(platform, arguments);
    return {status, platform.console};
}

// Text without the credit line comes back whole, so a run that printed no banner still shows
// everything it said.
std::string without_banner(const std::string& console) {
    const std::string credit_end = "developers\n\n";
    const auto at = console.find(credit_end);
    return at == std::string::npos ? console : console.substr(at + credit_end.size());
}

namespace {

// The lines of a function's listing between its header and its ENDFUNC.
std::string function_lines(const std::string& text) {
    // Drop the FUNCTION, size and EXTERNAL lines and the closing ENDFUNC.
    std::size_t start = 0;
    // Each count is the length of its literal, tabs included; with a wrong count the comparison
    // could not match and the header line would stay in the result.
    while (text.compare(start, 10, "\tFUNCTION\t") == 0 || text.compare(start, 7, "\t;size ") == 0 ||
           text.compare(start, 10, "\tEXTERNAL\t") == 0) {
        start = text.find('\n', start) + 1;
    }
    const std::string end = "\tENDFUNC\n";
    if (text.size() < end.size() || text.compare(text.size() - end.size(), end.size(), end) != 0) {
        return "(no ENDFUNC) " + text;
    }
    // For "\tFUNCTION\tF\n\tNOP\n\tENDFUNC\n", 26 characters, start is 12 and the ending takes 9,
    // which leaves the 5 of "\tNOP\n".
    return text.substr(start, text.size() - end.size() - start);
}

}  // namespace

std::string listing_of(const ModuleSpec& module, const std::vector<std::string>& options) {
    FakePlatform platform;
    const Bytes file = build_crl({{"F", module}});
    platform.files["T.CRL"] = std::string(file.begin(), file.end());
    std::vector<std::string> arguments = {"T.CRL"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    const RunResult result = run_in_process(platform, arguments);
    return function_lines(without_banner(result.console));
}

std::string library_listing_of(const ModuleSpec& module, const std::vector<std::string>& options) {
    ListingOptions listing;
    for (const std::string& option : options) {
        if (option == "-I") {
            listing.decode.only_8080 = true;
        } else if (option == "-N") {
            listing.strings.no_strings = true;
        } else if (option == "-K") {
            listing.strings.katakana_strings = true;
        } else if (option.rfind("-O", 0) == 0) {
            // The added 0 lets a bare -O parse as 0, where stoul would throw on an empty string.
            listing.decode.origin = static_cast<std::uint16_t>(std::stoul("0" + option.substr(2), nullptr, 16));
        } else {
            ADD_FAILURE() << "no library option for " << option;
        }
    }
    const auto file = CrlFile::read(build_crl({{"F", module}}));
    if (!file) return "(broken directory)";
    const auto loaded = file->load(file->functions().at(0));
    if (const auto* error = std::get_if<LoadError>(&loaded)) return "(" + std::string(to_string(*error)) + ")";
    StringSink sink;
    std::get<Function>(loaded).print_listing(sink, listing);
    return function_lines(sink.text);
}

std::string listing_of(const Bytes& code, const std::vector<std::string>& options) {
    return listing_of(ModuleSpec{.code = code}, options);
}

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
        // _exit leaves out the exit handlers and the buffered output that the child inherited from
        // the test program.
        if (chdir(directory.c_str()) != 0) _exit(126);
        setenv("LC_ALL", locale.c_str(), 1);
        if (prepare) prepare();
        std::vector<std::string> copies = arguments;
        std::vector<char*> argv;
        for (std::string& a : copies) argv.push_back(a.data());
        argv.push_back(nullptr);
        // There is no PATH search, and a relative path is looked up from `directory`, since chdir
        // came first. execv returns only when it fails.
        execv(argv[0], argv.data());
        _exit(127);
    }
    // While the parent held a write end open, read would never report the end of that stream.
    close(out_fds[1]);
    close(err_fds[1]);
    ProcessResult result{0, {}, {}};
    // Both pipes are watched together: reading one to its end first could hang, with the child
    // blocked on the other one being full.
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
                streams[i].fd = -1;
                --open_streams;
            }
        }
    }
    int status = 0;
    // The wait comes after both streams have ended, because a child blocked on a full pipe would
    // never exit.
    waitpid(child, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

ProcessResult run_binary(const std::vector<std::string>& arguments, const std::string& directory,
                         const std::string& locale, const std::function<void()>& prepare) {
    std::vector<std::string> command = {MURKE_BINARY};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return run_program(command, directory, locale, prepare);
}

}  // namespace murke::test
