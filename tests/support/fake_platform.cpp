#include "support/fake_platform.hpp"

#include <algorithm>

namespace murke::test {

namespace {

class FakeInput final : public InputFile {
public:
    FakeInput(FakePlatform& p, std::string bytes) : platform_(p), bytes_(std::move(bytes)) { p.opened(); }
    ~FakeInput() override {
        if (open_) platform_.closed();
    }
    bool seek(std::uint32_t offset) override {
        if (platform_.seeks++ == platform_.failing_seek) return false;
        position_ = offset;
        return true;
    }
    std::size_t read(std::span<std::uint8_t> into) override {
        ++platform_.reads;
        const std::size_t start = std::min<std::size_t>(position_, bytes_.size());
        const std::size_t n = std::min(into.size(), bytes_.size() - start);
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(start), n, into.begin());
        position_ += n;
        return n;
    }
    bool close() override {
        open_ = false;
        platform_.closed();
        return !platform_.input_close_fails;
    }

private:
    FakePlatform& platform_;
    std::string bytes_;
    std::size_t position_ = 0;
    bool open_ = true;
};

class FakeOutput final : public OutputFile {
public:
    FakeOutput(FakePlatform& p, std::string& contents) : platform_(p), contents_(contents) { p.opened(); }
    ~FakeOutput() override {
        if (open_) platform_.closed();
    }
    bool write(std::span<const std::uint8_t> bytes) override {
        std::size_t n = bytes.size();
        if (platform_.disk_left) n = std::min(n, *platform_.disk_left);
        contents_.append(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        if (platform_.disk_left) *platform_.disk_left -= n;
        return n == bytes.size();
    }
    bool close() override {
        open_ = false;
        platform_.closed();
        return true;
    }

private:
    FakePlatform& platform_;
    std::string& contents_;
    bool open_ = true;
};

}  // namespace

void FakePlatform::opened() {
    ++open_files;
    most_open_files = std::max(most_open_files, open_files);
}

int FakePlatform::poll_keyboard() {
    if (keys.empty() || keys.front() == interrupt) return 0;
    const int key = keys.front();
    keys.pop_front();
    return key;
}

bool FakePlatform::interrupt_requested() {
    if (keys.empty() || keys.front() != interrupt) return false;
    keys.pop_front();
    return true;
}

bool FakePlatform::wait_for_key() {
    ++waits;
    return !keys.empty() && keys.front() != interrupt;
}

bool FakePlatform::reserve_memory(std::size_t bytes) {
    reservations.push_back(bytes);
    if (!memory_left) return true;
    if (bytes > *memory_left) return false;
    *memory_left -= bytes;
    return true;
}

std::unique_ptr<InputFile> FakePlatform::open_input(const std::string& name) {
    const auto file = files.find(name);
    if (file == files.end()) return nullptr;
    return std::make_unique<FakeInput>(*this, file->second);
}

std::unique_ptr<OutputFile> FakePlatform::open_output(const std::string& name, OutputMode mode) {
    if (output_opens_allowed == 0) return nullptr;
    if (output_opens_allowed > 0) --output_opens_allowed;
    std::string& contents = files[name];
    if (mode == OutputMode::create) contents.clear();
    if (mode == OutputMode::append && !contents.empty() && contents.back() == '\x1A') contents.pop_back();
    return std::make_unique<FakeOutput>(*this, contents);
}

}  // namespace murke::test
