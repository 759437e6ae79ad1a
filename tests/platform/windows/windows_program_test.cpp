// murke.exe as a Windows child process: its standard output as written,
// the same-file refusals, names beyond ASCII, standard input, devices as input.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/child_process_windows.hpp"
#include "support/sample_crl.hpp"
#include "support/shown.hpp"
#include "support/temp_dir.hpp"

namespace murke::test {
namespace {

// The child runs in the temporary folder, so tests pass bare file names and the messages they
// expect hold no folder.
ProcessResult run_murke_exe(const std::vector<std::string>& arguments, const TempDir& dir,
                            const ChildStreams& streams = {}) {
    std::vector<std::string> command = {MURKE_BINARY};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return run_windows_process(command, dir.path(), streams);
}

TEST(WindowsProgram, RedirectedListingHasCrLfLineEndsAndNoEndMark) {
    TempDir dir;
    write_file(dir.file("HELLO.CRL"), sample_crl());
    const ProcessResult console = run_murke_exe({"HELLO"}, dir);
    ASSERT_EQ(console.status, 0);
    ASSERT_EQ(run_murke_exe({"HELLO", "out.asm", "-G"}, dir).status, 0);
    const std::string file = read_file(dir.file("out.asm"));
    // The raw bytes are compared: the two outputs may differ only by the end mark that closes the
    // file, so a line end translated on one side only would fail here.
    EXPECT_EQ(console.out + "\x1A", file);
}

TEST(WindowsProgram, OutputThatIsTheInputIsRefusedUntouched) {
    // The input's own name, the same name in other case, and a hard link: comparing names as text
    // would catch only the first.
    for (const std::string output : {"stone.crl", "STONE.CRL", "hard.asm"}) {
        // A new folder for each name, so that damage done in one pass cannot affect the next.
        TempDir dir;
        const Bytes sample = sample_crl();
        write_file(dir.file("stone.crl"), sample);
        std::filesystem::create_hard_link(dir.file("stone.crl"), dir.file("hard.asm"));
        const ProcessResult r = run_murke_exe({"stone", output, "-a"}, dir);
        EXPECT_EQ(r.status, 1) << output;
        EXPECT_EQ(r.err, shown(messages::output_is_input, output)) << output;
        EXPECT_EQ(read_file(dir.file("stone.crl")), std::string(sample.begin(), sample.end())) << output;
    }
}

TEST(WindowsProgram, NamesBeyondAsciiReachTheFiles) {
    TempDir dir;
    const std::filesystem::path folder(dir.path());
    const Bytes sample = sample_crl();
    // By wide names: a narrow one would pass through the ANSI code page.
    std::ofstream(folder / std::filesystem::path(u8"データ.CRL"), std::ios::binary)
        .write(reinterpret_cast<const char*>(sample.data()), static_cast<std::streamsize>(sample.size()));
    // The same name as UTF-8 bytes for the command line. The input is made and the listing opened
    // by wide names, so the program has to convert both arguments correctly to find the one and
    // create the other.
    const std::string base = "\xE3\x83\x87\xE3\x83\xBC\xE3\x82\xBF";  // データ
    const ProcessResult r = run_murke_exe({base, base + ".asm", "-G"}, dir);
    EXPECT_EQ(r.status, 0) << r.err;
    std::ifstream listing(folder / std::filesystem::path(u8"データ.asm"), std::ios::binary);
    std::string first_line;
    std::getline(listing, first_line);
    // getline removes only the line feed, and the stream is binary, so the carriage return left at
    // the end shows that the line was written with CR LF.
    EXPECT_EQ(first_line, "\tFUNCTION\tMAIN\r");
}

TEST(WindowsProgram, StandardInputIsTheCrlFileNamedDash) {
    TempDir dir;
    write_file(dir.file("HELLO.CRL"), sample_crl());
    // The run by name is the reference: reading the same bytes from standard input must not change
    // the listing.
    const ProcessResult named = run_murke_exe({"HELLO"}, dir);
    const ProcessResult piped = run_murke_exe({"-"}, dir, {.input = dir.file("HELLO.CRL")});
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.out, named.out);
}

// Standard handles that wine makes from Unix descriptors answer neither a
// volume nor "closed": these refusals are shown with handles of its own.
TEST(WindowsProgram, StandardOutputClosedOrIntoTheInputIsRefused) {
    TempDir dir;
    const Bytes sample = sample_crl();
    write_file(dir.file("HELLO.CRL"), sample);
    const ProcessResult closed = run_murke_exe({"HELLO"}, dir, {.output_closed = true});
    EXPECT_EQ(closed.status, 1);
    EXPECT_EQ(closed.err, shown(messages::console_closed));
    // Standard input is HELLO.CRL in both runs, but only "-" makes it the CRL file; the refusal
    // has to hold whether the input was opened by name or inherited as a handle.
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{"HELLO"}, {"-"}}) {
        const ProcessResult into_input = run_murke_exe(
            arguments, dir, {.input = dir.file("HELLO.CRL"), .output_file = dir.file("HELLO.CRL")});
        EXPECT_EQ(into_input.status, 1) << arguments[0];
        // The message is searched for within the error output, not matched whole, and names the
        // input as the user knows it: "-" or the file name with its extension.
        EXPECT_NE(into_input.err.find(shown(messages::output_is_input, arguments[0] == "-" ? "-" : "HELLO.CRL")),
                  std::string::npos)
            << into_input.err;
        EXPECT_EQ(read_file(dir.file("HELLO.CRL")), std::string(sample.begin(), sample.end()));
    }
}

TEST(WindowsProgram, DeviceIsNoInput) {
    TempDir dir;
    // The extension is added before the open, so the message says NUL.CRL, a name that still means
    // the device.
    const ProcessResult r = run_murke_exe({"NUL"}, dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, shown(messages::input_not_opened, "NUL.CRL"));
}

}  // namespace
}  // namespace murke::test
