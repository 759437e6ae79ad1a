/*
 * Simulates console, keyboard, files and limits on memory and disk through public fields that a
 * test sets before a run and inspects afterwards. Files live in the `files` map: an input reads
 * from a copy of an entry, while an output writes straight into it. Both kinds of handle report
 * opening and closing to the platform, so `open_files` returns to zero when none is left open.
 * Handles keep a reference to the platform and must not outlive it.
 */
#include "support/fake_platform.hpp"

#include "platform/case_insensitive_open.hpp"

#include <algorithm>
#include <functional>

namespace murke::test {

namespace {

// In memory a file is its name.
FileIdentity identity_of_name(const std::string& name) { return {0, std::hash<std::string>{}(name)}; }

// The bytes are copied at opening, so writing to the same name later does not change what this
// handle reads.
class FakeInput final : public InputFile {
public:
    FakeInput(FakePlatform& p, std::string bytes, FileIdentity identity)
        : platform_(p), bytes_(std::move(bytes)), identity_(identity) {
        p.opened();
    }
    ~FakeInput() override {
        // A handle closed explicitly has already been counted; `open_` keeps the destructor from
        // counting it twice.
        if (open_) platform_.closed();
    }
    std::size_t read(std::span<std::uint8_t> into) override {
        ++platform_.reads;
        const std::size_t start = std::min<std::size_t>(position_, bytes_.size());
        // At the end of the data this is 0, which tells the caller that nothing is left.
        const std::size_t n = std::min(into.size(), bytes_.size() - start);
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(start), n, into.begin());
        position_ += n;
        return n;
    }
    bool close() override {
        open_ = false;
        platform_.closed();
        // Even when the close is set to fail, the file counts as closed.
        return !platform_.input_close_fails;
    }
    FileIdentity identity() const override { return identity_; }

private:
    FakePlatform& platform_;
    std::string bytes_;
    FileIdentity identity_;
    std::size_t position_ = 0;
    bool open_ = true;
};

// `contents_` refers to the entry in `files`. A std::map keeps such references valid when other
// entries are added, but the entry must not be erased while the output exists.
class FakeOutput final : public OutputFile {
public:
    FakeOutput(FakePlatform& p, std::string& contents) : platform_(p), contents_(contents) {
        p.opened();
    }
    ~FakeOutput() override {
        if (open_) platform_.closed();
    }
    bool write(std::span<const std::uint8_t> bytes) override {
        std::size_t n = bytes.size();
        // The remaining space is shared by all outputs. With 4 bytes left, a write of 10 stores 4,
        // leaves 0 and returns false.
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
    // An interrupt at the front is left in the queue for interrupt_requested to take, and 0 means
    // that no key is there.
    if (keys.empty() || keys.front() == interrupt) return 0;
    const int key = keys.front();
    keys.pop_front();
    return key;
}

bool FakePlatform::interrupt_requested() {
    // Events keep their order: an interrupt behind a key is not seen until poll_keyboard has taken
    // that key.
    if (keys.empty() || keys.front() != interrupt) return false;
    keys.pop_front();
    return true;
}

bool FakePlatform::wait_for_key() {
    ++waits;
    // The key is only announced, not removed; an empty queue answers false, as an interrupt does,
    // so a scripted run never blocks.
    return !keys.empty() && keys.front() != interrupt;
}

bool FakePlatform::reserve_memory(std::size_t bytes) {
    // Recorded before the limit is checked, so refused requests appear in the list too.
    reservations.push_back(bytes);
    if (!memory_left) return true;
    // A refusal leaves the budget untouched, so a smaller request can still succeed.
    if (bytes > *memory_left) return false;
    *memory_left -= bytes;
    return true;
}

bool FakePlatform::console_write(std::string_view bytes) {
    if (console_failed) return false;
    std::size_t n = bytes.size();
    if (console_left) n = std::min(n, *console_left);
    console.append(bytes.substr(0, n));
    out.append(bytes.substr(0, n));
    if (console_left) *console_left -= n;
    // Failure is permanent. With 5 bytes left, a write of 8 keeps 5 and fails, and later writes
    // are refused at the top; a write of exactly 5 still succeeds.
    console_failed = n != bytes.size();
    return !console_failed;
}

bool FakePlatform::regular(const std::string& name) const {
    return std::find(not_regular.begin(), not_regular.end(), name) == not_regular.end();
}

InputLookup FakePlatform::find_input(const std::string& name, const std::string& typed) {
    // An exact match for the typed spelling comes first, then one for `name`, and only then a
    // search ignoring case. That search must find a single file: with "A.CRL" and "a.crl" stored,
    // looking for "a.CRL" returns no path and sets the second field to true.
    if (equal_ignoring_case(typed, name) && files.count(typed) != 0) return {typed};
    if (files.count(name) != 0) return {name};
    std::vector<std::string> found;
    for (const auto& [stored, bytes] : files) {
        if (equal_ignoring_case(stored, name)) found.push_back(stored);
    }
    if (found.size() != 1) return {"", found.size() > 1};
    return {found.front()};
}

std::unique_ptr<InputFile> FakePlatform::open_input(const std::string& path) {
    const auto file = files.find(path);
    if (file == files.end() || !regular(path)) return nullptr;
    return std::make_unique<FakeInput>(*this, file->second, identity_of_name(path));
}

// Standard input is a file of its own, unless a test names one of the files.
std::unique_ptr<InputFile> FakePlatform::open_standard_input() {
    if (!standard_input) return nullptr;
    return std::make_unique<FakeInput>(*this, *standard_input, identity_of_name("<stdin>"));
}

std::optional<FileIdentity> FakePlatform::identity_of(const std::string& name) {
    if (files.count(name) == 0) return std::nullopt;
    return identity_of_name(name);
}

std::unique_ptr<OutputFile> FakePlatform::open_output(const std::string& name, OutputMode mode) {
    // A positive allowance counts down to 0, where opens are refused; -1 passes both tests and
    // never changes. A refused open neither creates nor empties a file.
    if (output_opens_allowed == 0) return nullptr;
    if (output_opens_allowed > 0) --output_opens_allowed;
    ++output_opens;
    // Indexing creates a missing entry, so appending to an unknown name starts an empty file.
    std::string& contents = files[name];
    if (mode == OutputMode::create) contents.clear();
    // Only a regular file is read for its end mark.
    if (mode == OutputMode::append && regular(name) && !contents.empty() && contents.back() == '\x1A') {
        contents.pop_back();
    }
    return std::make_unique<FakeOutput>(*this, contents);
}

}  // namespace murke::test
