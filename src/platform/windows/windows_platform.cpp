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

}  // namespace

WindowsPlatform::WindowsPlatform()
    : charset_(console_message_charset()),
      output_(STD_OUTPUT_HANDLE, shift_jis_code_page, true),
      messages_(STD_ERROR_HANDLE, code_page_of(charset_), false) {}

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

int WindowsPlatform::poll_keyboard() { return keyboard_.read_key(); }

bool WindowsPlatform::interrupt_requested() {
    const bool taken = take_interrupt();
    interrupted_ = interrupted_ || taken;
    return taken;
}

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

std::optional<FileIdentity> WindowsPlatform::identity_of(const std::string& name) {
    return windows_identity_of(name);
}

std::unique_ptr<OutputFile> WindowsPlatform::open_output(const std::string& name, OutputMode mode) {
    return open_windows_output(name, mode);
}

}  // namespace murke
