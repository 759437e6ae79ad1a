// Running the disassembler in-process on a fake platform, or the built
// program as a child process.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "support/crl_builder.hpp"
#include "support/fake_platform.hpp"

namespace murke::test {

struct RunResult {
    int status;
    std::string console;
};

RunResult run_in_process(FakePlatform& platform, const std::vector<std::string>& arguments);

// The console text of a run, without the banner.
std::string without_banner(const std::string& console);

// The lines printed for the code of one function "F" (between its header
// lines and "\tENDFUNC\n"), with extra arguments such as "-I".
std::string listing_of(const ModuleSpec& module, const std::vector<std::string>& options = {});
std::string listing_of(const Bytes& code, const std::vector<std::string>& options = {});
// The same lines from the library alone, through a string sink: no driver,
// no platform, no banner. Takes the options -I, -N, -K and -Oxxxx.
std::string library_listing_of(const ModuleSpec& module, const std::vector<std::string>& options = {});

struct ProcessResult {
    int status;       // exit status, or 128 + signal
    std::string out;  // standard output
    std::string err;  // standard error
};

// Runs `arguments` (the first is the program's path) in `directory`,
// standard input from /dev/null, in the locale `locale` (LC_ALL); `prepare`
// runs in the child just before the program starts.
ProcessResult run_program(const std::vector<std::string>& arguments, const std::string& directory,
                          const std::string& locale = "C", const std::function<void()>& prepare = {});

// Runs the built murke with `arguments` in `directory`.
ProcessResult run_binary(const std::vector<std::string>& arguments, const std::string& directory,
                         const std::string& locale = "C", const std::function<void()>& prepare = {});

}  // namespace murke::test
