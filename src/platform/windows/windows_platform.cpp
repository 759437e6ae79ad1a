// WindowsPlatform: buffered console streams, non-waiting console keys, files.
#include "platform/windows/windows_platform.hpp"

#include "platform/case_insensitive_open.hpp"
#include "platform/windows/wide_text.hpp"
#include "platform/windows/windows_files.hpp"

namespace murke {

namespace {

MessageCharset console_message_charset() {
    return GetConsoleOutputCP() == utf8_code_page ? MessageCharset::utf8 : MessageCharset::shift_jis;
}

unsigned code_page_of(MessageCharset charset) {
    return charset == MessageCharset::utf8 ? utf8_code_page : shift_jis_code_page;
}

ConsoleFacts facts_of(const ConsoleStream& output) {
    ConsoleFacts facts;
    facts.closed = handle_closed(output.handle);
    if (facts.closed) return facts;
    return {.terminal = output.console, .regular_file = windows_regular_file(output.handle)};
}

// The Win32 errors of a write that a disk refused: no room, a file-size
// limit, a device error. Anything else (a broken pipe above all) means the
// reader is gone.
bool is_disk_full(DWORD error) {
    switch (error) {
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
        case ERROR_FILE_TOO_LARGE:
        case ERROR_WRITE_FAULT:
        case ERROR_IO_DEVICE:
            return true;
        default:
            return false;
    }
}

}  // namespace

WindowsPlatform::WindowsPlatform()
    : charset_(console_message_charset()),
      output_(STD_OUTPUT_HANDLE, shift_jis_code_page, true),
      messages_(STD_ERROR_HANDLE, code_page_of(charset_), false),
      console_facts_(facts_of(output_)) {}

WindowsPlatform::~WindowsPlatform() { (void)console_flush(); }

bool WindowsPlatform::console_write(std::string_view bytes) {
    stream_write_out(messages_);
    stream_append(output_, bytes);
    return !output_.failed;
}

void WindowsPlatform::message_write(std::string_view bytes) {
    stream_write_out(output_);
    stream_append(messages_, bytes);
}

bool WindowsPlatform::console_flush() {
    stream_write_out(output_);
    stream_write_out(messages_);
    return !output_.failed;
}

ConsoleFailure WindowsPlatform::console_failure() const {
    if (!output_.failed) return ConsoleFailure::none;
    return is_disk_full(output_.error) ? ConsoleFailure::disk_full : ConsoleFailure::gone;
}

int WindowsPlatform::poll_keyboard() { return keyboard_.read_key(); }

bool WindowsPlatform::interrupt_requested() { return take_interrupt(); }

bool WindowsPlatform::console_idle() { return keyboard_.keys() == nullptr && !interrupt_pending(); }

// The console input handle is signalled while any event waits; the caller
// polls, and waits again when it was no key.
bool WindowsPlatform::wait_for_key() {
    if (keyboard_.keys() == nullptr || interrupt_pending()) return false;
    const HANDLE waits[] = {interrupt_event(), keyboard_.keys()};
    return WaitForMultipleObjects(2, waits, FALSE, INFINITE) == WAIT_OBJECT_0 + 1;
}

// The tables are std::vector objects whose owner catches std::bad_alloc; there
// is no separate budget to keep here.
bool WindowsPlatform::reserve_memory(std::size_t /*bytes*/) { return true; }

// Windows file systems ignore case on their own: `name` finds any variant.
InputLookup WindowsPlatform::find_input(const std::string& name, const std::string& typed) {
    if (equal_ignoring_case(typed, name) && windows_file_exists(typed)) return {typed};
    if (windows_file_exists(name)) return {name};
    return {};
}

std::unique_ptr<InputFile> WindowsPlatform::open_input(const std::string& path) { return open_windows_input(path); }

std::unique_ptr<InputFile> WindowsPlatform::open_standard_input() { return open_windows_standard_input(); }

std::optional<FileIdentity> WindowsPlatform::identity_of(const std::string& name) {
    return windows_identity_of(name);
}

std::string WindowsPlatform::resolved_name(const std::string& name) { return windows_resolved_name(name); }

std::unique_ptr<OutputFile> WindowsPlatform::open_output(const std::string& name, OutputMode mode) {
    return open_windows_output(name, mode);
}

}  // namespace murke
