// The output file is opened once: what its name stands for later does not
// matter to the run, and -A onto a FIFO writes to it without reading it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "driver/start_up.hpp"
#include "platform/posix_platform.hpp"
#include "support/run_helpers.hpp"
#include "support/temp_dir.hpp"

namespace murke::test {
namespace {

// The POSIX platform with the console on /dev/null, that runs `step` at
// the keyboard check numbered `at` (one is made before every instruction).
class SteppedPlatform final : public Platform {
public:
    SteppedPlatform(int null_fd, int at, std::function<void()> step)
        : real_(null_fd, null_fd, null_fd), at_(at), step_(std::move(step)) {}

    bool console_write(std::string_view bytes) override { return real_.console_write(bytes); }
    void message_write(std::string_view bytes) override { real_.message_write(bytes); }
    bool console_flush() override { return real_.console_flush(); }
    MessageCharset message_charset() const override { return real_.message_charset(); }
    int poll_keyboard() override {
        if (++polls_ == at_) step_();
        return real_.poll_keyboard();
    }
    bool interrupt_requested() override { return real_.interrupt_requested(); }
    bool wait_for_key() override { return real_.wait_for_key(); }
    bool reserve_memory(std::size_t bytes) override { return real_.reserve_memory(bytes); }
    InputLookup find_input(const std::string& name, const std::string& typed) override {
        return real_.find_input(name, typed);
    }
    std::unique_ptr<InputFile> open_input(const std::string& path) override { return real_.open_input(path); }
    std::unique_ptr<InputFile> open_standard_input() override { return real_.open_standard_input(); }
    std::optional<FileIdentity> identity_of(const std::string& name) override { return real_.identity_of(name); }
    std::unique_ptr<OutputFile> open_output(const std::string& name, OutputMode mode) override {
        return real_.open_output(name, mode);
    }

private:
    PosixPlatform real_;
    int at_;
    int polls_ = 0;
    std::function<void()> step_;
};

// Three functions of 100 NOPs each: a run makes 300 keyboard checks.
Bytes three_functions() {
    const ModuleSpec nops = {.code = Bytes(100, 0x00)};
    return build_crl({{"ONE", nops}, {"TWO", nops}, {"THREE", nops}});
}

TEST(OutputOnce, ReplacingTheOutputFileDuringTheRunChangesNoOtherFile) {
    TempDir dir;
    write_file(dir.file("T.CRL"), three_functions());
    ASSERT_EQ(run_binary({"T", "REF.TXT", "-g"}, dir.path()).status, 0);
    const std::string listing = read_file(dir.file("REF.TXT"));
    const std::string other = "another file\r\n\x1A";
    write_file(dir.file("OTHER.TXT"), other);

    const int null_fd = ::open("/dev/null", O_RDWR);
    ASSERT_GE(null_fd, 0);
    {
        // In the first function: the name now leads to OTHER.TXT.
        SteppedPlatform p(null_fd, 50, [&] {
            std::filesystem::rename(dir.file("OUT.TXT"), dir.file("MOVED.TXT"));
            std::filesystem::create_symlink(dir.file("OTHER.TXT"), dir.file("OUT.TXT"));
        });
        const std::vector<std::string> arguments = {dir.file("T.CRL"), dir.file("OUT.TXT"), "-g"};
        EXPECT_EQ(run_murke(p, arguments), 0);
    }
    ::close(null_fd);
    EXPECT_EQ(read_file(dir.file("OTHER.TXT")), other);
    EXPECT_EQ(read_file(dir.file("MOVED.TXT")), listing) << "the file opened at start-up has it all";
}

// -A onto a FIFO whose reader comes late: the run waits for it, as without
// -A, and the reader gets every byte, of a listing that a pipe's buffer
// takes whole and of one over 64 KiB. The reader does not wait for a
// writer: one that has come and gone gives it the end at once.
TEST(OutputOnce, AppendOntoAFifoLosesNothingAndDoesNotHang) {
    for (const std::size_t length : {std::size_t{100}, std::size_t{4000}}) {
        TempDir dir;
        const ModuleSpec nops = {.code = Bytes(length, 0x00)};
        write_file(dir.file("T.CRL"), build_crl({{"A", nops}, {"B", nops}, {"C", nops}}));
        ASSERT_EQ(run_binary({"T", "REF.TXT", "-g", "-a"}, dir.path()).status, 0);
        const std::string listing = read_file(dir.file("REF.TXT"));
        ASSERT_EQ(mkfifo(dir.file("F").c_str(), 0644), 0);

        std::string received;
        std::thread reader([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            const int fd = ::open(dir.file("F").c_str(), O_RDONLY | O_NONBLOCK);
            ::fcntl(fd, F_SETFL, 0);
            char chunk[4096];
            for (ssize_t n; (n = ::read(fd, chunk, sizeof chunk)) > 0;) {
                received.append(chunk, static_cast<std::size_t>(n));
            }
            ::close(fd);
        });
        const ProcessResult r = run_binary({"T", "F", "-A", "-G"}, dir.path(), "C", [] { alarm(10); });
        reader.join();
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(received.size(), listing.size()) << length;
        EXPECT_EQ(received, listing) << length;
    }
}

}  // namespace
}  // namespace murke::test
