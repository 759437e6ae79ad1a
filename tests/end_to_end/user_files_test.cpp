// The built program and the user's files: an output that would destroy the
// input or another object file, outputs and inputs that are no regular file,
// failed writes, closed standard descriptors.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include <csignal>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "driver/messages.hpp"
#include "support/run_helpers.hpp"
#include "support/sample_crl.hpp"
#include "support/shown.hpp"
#include "support/temp_dir.hpp"

namespace murke::test {
namespace {

// What a run in the C locale writes to standard error before its listing. Tests that expect an
// error without this text show that the run was refused before it got that far.
const std::string banner = shown(messages::banner) + "\t\t\t(C) 2026 MURKE-x developers\n\n";

// The listing of the sample as an output file holds it.
std::string sample_listing(const TempDir& dir) {
    // The reference goes through an ordinary output file, so tests with unusual outputs can
    // compare against it. It leaves REF.CRL and ref.asm in the caller's folder, names the tests do
    // not use for their own files.
    write_file(dir.file("REF.CRL"), sample_crl());
    EXPECT_EQ(run_binary({"REF", "ref.asm", "-g"}, dir.path()).status, 0);
    return read_file(dir.file("ref.asm"));
}

TEST(UserFiles, OutputThatIsTheInputOrAnObjectFileIsRefusedUntouched) {
    struct Case {
        std::vector<std::string> arguments;
        std::string_view message;
        std::string named;
    };
    // The input is recognised under its own name, through a symbolic link and through a hard link,
    // which no comparison of names could find. An object file is recognised by its extension in
    // any case, even if it does not exist yet, and also when a link with a harmless name leads to
    // it.
    const std::vector<Case> cases = {
        {{"stone", "stone.crl"}, messages::output_is_input, "stone.crl"},
        {{"STONE.CRL", "link.asm"}, messages::output_is_input, "link.asm"},
        {{"stone", "hard.asm"}, messages::output_is_input, "hard.asm"},
        {{"stone", "hard.asm", "-a"}, messages::output_is_input, "hard.asm"},
        {{"stone", "tail.CRL"}, messages::output_is_crl, "tail.CRL"},
        {{"stone", "new.Crl", "-A"}, messages::output_is_crl, "new.Crl"},
        {{"stone", "other.txt"}, messages::output_is_crl, "other.txt"},
        {{"stone", "dangling.txt"}, messages::output_is_crl, "dangling.txt"},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh folder, so a file damaged or created by one case cannot affect
        // the next.
        TempDir dir;
        const Bytes sample = sample_crl();
        write_file(dir.file("stone.crl"), sample);
        write_file(dir.file("tail.CRL"), "another object file");
        std::filesystem::create_symlink("stone.crl", dir.file("link.asm"));
        std::filesystem::create_hard_link(dir.file("stone.crl"), dir.file("hard.asm"));
        std::filesystem::create_symlink("tail.CRL", dir.file("other.txt"));
        // The target does not exist. Opening this link for writing would create new.Crl, which is
        // why its absence is checked after the run.
        std::filesystem::create_symlink("new.Crl", dir.file("dangling.txt"));
        const ProcessResult r = run_binary(c.arguments, dir.path());
        EXPECT_EQ(r.status, 1) << c.named;
        EXPECT_EQ(r.err, shown(c.message, c.named)) << c.named;
        EXPECT_EQ(r.out, "") << c.named;
        EXPECT_EQ(read_file(dir.file("stone.crl")), std::string(sample.begin(), sample.end())) << c.named;
        EXPECT_EQ(read_file(dir.file("tail.CRL")), "another object file") << c.named;
        EXPECT_FALSE(file_exists(dir.file("new.Crl"))) << c.named;
    }
}

// As root the file's mode would not matter: the run then drops to an
// unprivileged user, with a copy of the program it can reach.
TEST(UserFiles, WriteOnlyOutputFileTakesTheWholeListing) {
    TempDir dir;
    const std::string expected = sample_listing(dir);
    write_file(dir.file("HELLO.CRL"), sample_crl());
    write_file(dir.file("out.asm"), "an older listing");
    const bool root = geteuid() == 0;
    constexpr uid_t nobody = 65534;
    if (root) {
        // The unprivileged user must be able to pass through the folder to reach the program and
        // its files.
        ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
        // Mode 0200 lets only the owner write, so the file has to belong to the user the run
        // switches to.
        ASSERT_EQ(chown(dir.file("out.asm").c_str(), nobody, nobody), 0);
    }
    ASSERT_EQ(chmod(dir.file("out.asm").c_str(), 0200), 0);
    // copy_file also copies the permissions, so the copy stays executable.
    std::filesystem::copy_file(MURKE_BINARY, dir.file("murke"));
    const ProcessResult r = run_program({dir.file("murke"), "HELLO", "out.asm", "-g"}, dir.path(), "C", [&] {
        // The group is changed first, because after setuid the process no longer has the right to
        // change it.
        if (root && (setgid(nobody) != 0 || setuid(nobody) != 0)) _exit(125);
    });
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read_file(dir.file("out.asm")), expected);
}

TEST(UserFiles, FileSizeLimitIsReportedAsAFullDisk) {
    TempDir dir;
    write_file(dir.file("HELLO.CRL"), sample_crl());
    const ProcessResult r = run_binary({"HELLO", "out.asm", "-g"}, dir.path(), "C", [] {
        const rlimit small{100, 100};
        // A write past the limit raises SIGXFSZ, which kills a process by default. Status 1
        // therefore shows that the program survived the signal and reported the failed write
        // itself.
        setrlimit(RLIMIT_FSIZE, &small);
    });
    EXPECT_EQ(r.status, 1) << "not killed by SIGXFSZ";
    EXPECT_EQ(r.err, banner + shown(messages::writing_to, "out.asm") + shown(messages::disk_full));
    // The write that crosses the limit is cut short, so the first 100 bytes stay in the file.
    EXPECT_EQ(read_file(dir.file("out.asm")).size(), 100u);
}

TEST(UserFiles, ClosedPipeOnStandardOutputEndsTheRunWithoutAMessage) {
    TempDir dir;
    write_file(dir.file("HELLO.CRL"), sample_crl());
    const ProcessResult r = run_binary({"HELLO"}, dir.path(), "C", [] {
        int gone[2];
        if (pipe(gone) != 0) _exit(125);
        // Descriptor 1 becomes the write end of a pipe. Closing both original descriptors leaves
        // no read end open, so the first write to standard output fails at once.
        dup2(gone[1], 1);
        close(gone[0]);
        close(gone[1]);
    });
    EXPECT_EQ(r.status, 1);
    // The banner is written before the listing meets the closed pipe, and nothing may follow it.
    EXPECT_EQ(r.err, banner);
}

TEST(UserFiles, InputThatIsNoRegularFileIsRefusedWithoutWaiting) {
    TempDir dir;
    ASSERT_EQ(mkfifo(dir.file("FIFO.CRL").c_str(), 0644), 0);
    std::filesystem::create_directory(dir.file("DIR.CRL"));
    std::filesystem::create_symlink("/dev/zero", dir.file("DEV.CRL"));
    for (const std::string name : {"FIFO.CRL", "DIR.CRL", "DEV.CRL"}) {
        // Opening a named pipe for reading waits for a writer, and /dev/zero never ends. If the
        // program waited or read on, the alarm would end it by signal and the status would not be
        // 1.
        const ProcessResult r = run_binary({name, "out.asm"}, dir.path(), "C", [] { alarm(5); });
        EXPECT_EQ(r.status, 1) << name;
        EXPECT_EQ(r.err, shown(messages::input_not_opened, name)) << name;
        EXPECT_FALSE(file_exists(dir.file("out.asm"))) << name;
    }
}

TEST(UserFiles, NamedPipeAsOutputGetsTheWholeListing) {
    TempDir dir;
    const std::string expected = sample_listing(dir);
    write_file(dir.file("HELLO.CRL"), sample_crl());
    ASSERT_EQ(mkfifo(dir.file("out.fifo").c_str(), 0644), 0);
    std::string received;
    // Opening a named pipe blocks each side until the other opens it, and run_binary returns only
    // when the program has ended. The reader therefore needs a thread of its own, which stops when
    // read reports the end after the writer closes.
    std::thread reader([&] {
        const int fd = open(dir.file("out.fifo").c_str(), O_RDONLY);
        char chunk[4096];
        for (ssize_t n; (n = read(fd, chunk, sizeof chunk)) > 0;) received.append(chunk, static_cast<std::size_t>(n));
        close(fd);
    });
    const ProcessResult r = run_binary({"HELLO", "out.fifo", "-g"}, dir.path(), "C", [] { alarm(10); });
    // The join comes before received is looked at, so the thread has finished appending to it.
    reader.join();
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(received, expected);
}

TEST(UserFiles, StandardOutputAppendedToTheInputIsRefused) {
    TempDir dir;
    const Bytes sample = sample_crl();
    write_file(dir.file("S.CRL"), sample);
    const std::string input = dir.file("S.CRL");
    const ProcessResult r = run_binary({"S.CRL"}, dir.path(), "C", [&] {
        // Opened without O_TRUNC, the input keeps its contents, and O_APPEND would put the listing
        // behind them. The program can notice this only from the open descriptor, as no output
        // name is given.
        const int fd = open(input.c_str(), O_WRONLY | O_APPEND);
        if (fd < 0 || dup2(fd, 1) != 1) _exit(125);
    });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, shown(messages::output_is_input, "S.CRL"));
    EXPECT_EQ(read_file(input), std::string(sample.begin(), sample.end()));
}

TEST(UserFiles, StandardOutputThatIsClosedOrFullFailsWithAMessage) {
    TempDir dir;
    write_file(dir.file("HELLO.CRL"), sample_crl());
    // A listing, a list of names and the version all need standard output, so each has to fail
    // when it is closed, and without a banner first.
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{"HELLO"}, {"HELLO", "-L"}, {"-V"}}) {
        const ProcessResult r = run_binary(arguments, dir.path(), "C", [] { close(1); });
        EXPECT_EQ(r.status, 1) << arguments.back();
        EXPECT_EQ(r.err, shown(messages::console_closed)) << arguments.back();
    }
    const ProcessResult full = run_binary({"HELLO"}, dir.path(), "C", [] {
        // Every write to /dev/full fails for lack of space although the open succeeds. The error
        // thus appears only after the banner, unlike the closed descriptor above.
        const int fd = open("/dev/full", O_WRONLY);
        if (fd < 0 || dup2(fd, 1) != 1) _exit(125);
    });
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.err, banner + shown(messages::disk_full));
}

TEST(UserFiles, InputPathKeepsTheCaseOfItsFolders) {
    TempDir dir;
    std::filesystem::create_directories(dir.file("lib/sub"));
    write_file(dir.file("lib/x.CRL"), sample_crl());
    write_file(dir.file("A.B.CRL"), sample_crl());
    // Folder names have to stay as typed, since lib in upper case would not be found. The last
    // name contains a dot and still gets .CRL added: ./a.b finds A.B.CRL.
    for (const auto& [folder, name] : {std::pair<std::string, std::string>{dir.path(), "lib/x"},
                                       {dir.file("lib/sub"), "../x"},
                                       {dir.path(), "./a.b"}}) {
        const ProcessResult r = run_binary({name, "-L"}, folder);
        EXPECT_EQ(r.status, 0) << name << ": " << r.err;
    }
}

TEST(UserFiles, InterruptWhileANamedPipeWaitsForItsReaderStopsInOrder) {
    TempDir dir;
    write_file(dir.file("HELLO.CRL"), sample_crl());
    ASSERT_EQ(mkfifo(dir.file("out.fifo").c_str(), 0644), 0);
    const ProcessResult r = run_binary({"HELLO", "out.fifo", "-g"}, dir.path(), "C", [] {
        alarm(10);
        // This code runs in the process that then becomes the program, and exec keeps the process
        // id, so the helper forked below can signal it. The helper leaves by _exit and so never
        // starts a second copy.
        const pid_t murke = getpid();
        if (fork() == 0) {
            usleep(300 * 1000);  // murke waits in the open by then
            kill(murke, SIGINT);
            _exit(0);
        }
    });
    // The status is that of a death by SIGINT, 128 + 2 = 130, not of an ordinary exit.
    EXPECT_EQ(r.status, 128 + SIGINT);
    EXPECT_EQ(r.err, shown(messages::ctrl_c)) << "the banner follows the open";
}

TEST(UserFiles, ClosedStandardOutputKeepsTheConsoleTextOutOfTheListing) {
    TempDir dir;
    const std::string expected = sample_listing(dir);
    write_file(dir.file("HELLO.CRL"), sample_crl());
    const ProcessResult r = run_binary({"HELLO", "out.asm"}, dir.path(), "C", [] {
        // A new file gets the lowest free descriptor, so with 1 and 2 closed the output file could
        // become one of them, and the banner or other console text would land in the listing.
        close(1);
        close(2);
    });
    // A closed standard output is no error here, because the listing goes to a file.
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(read_file(dir.file("out.asm")), expected);
}

}  // namespace
}  // namespace murke::test
