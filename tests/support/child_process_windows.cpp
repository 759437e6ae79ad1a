// run_program on Windows: CreateProcessW with both streams into pipes.
#include "support/child_process_windows.hpp"

#include <windows.h>

#include <stdexcept>

namespace murke::test {

namespace {

std::wstring wide(const std::string& utf8) {
    // MultiByteToWideChar treats a length of zero as an error, so empty text is answered here.
    // Otherwise the first call measures and the second converts; passing the length keeps a
    // terminator out of the result.
    if (utf8.empty()) return {};
    const int size = static_cast<int>(utf8.size());
    std::wstring text(static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, text.data(), static_cast<int>(text.size()));
    return text;
}

// The quoting that the C run-time's parser undoes: backslashes count only in
// front of a quote.
void append_quoted(std::wstring& line, const std::wstring& argument) {
    // Every argument is quoted, so an empty one becomes "" and still counts as an argument.
    line += L'"';
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Pending backslashes are doubled before a quote, with one more to escape the quote
        // itself: a\"b has one pending, so 2 * 1 + 1 = 3 are written, giving a\\\"b. Before other
        // characters they stay as they are.
        line.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        line += c;
    }
    line.append(2 * backslashes, L'\\');
    line += L'"';
}

struct Reader {
    HANDLE pipe;
    std::string text;
};

// Has the signature of a thread entry so that it can run on a thread for one stream and as a plain
// call for the other. ReadFile fails once the last write end is closed, which ends the loop.
DWORD WINAPI read_all(void* argument) {
    auto& reader = *static_cast<Reader*>(argument);
    char buffer[4096];
    DWORD n = 0;
    while (ReadFile(reader.pipe, buffer, sizeof buffer, &n, nullptr) && n > 0) reader.text.append(buffer, n);
    return 0;
}

void inheritable_pipe(HANDLE& read_end, HANDLE& write_end) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    if (!CreatePipe(&read_end, &write_end, &inherit, 0)) throw std::runtime_error("CreatePipe");
    // CreatePipe makes both ends inheritable; the parent's read end is taken back out so that the
    // child does not receive a copy.
    SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);
}

}  // namespace

std::wstring command_line(const std::vector<std::string>& arguments) {
    std::wstring line;
    for (const std::string& argument : arguments) {
        // A quoted argument is at least two characters long, so `line` is empty only before the
        // first one.
        if (!line.empty()) line += L' ';
        append_quoted(line, wide(argument));
    }
    return line;
}

ProcessResult run_windows_process(const std::vector<std::string>& arguments, const std::string& directory,
                                  const ChildStreams& streams) {
    Reader out{};
    Reader err{};
    HANDLE out_write = nullptr;
    HANDLE err_write = nullptr;
    inheritable_pipe(out.pipe, out_write);
    inheritable_pipe(err.pipe, err_write);
    // Without the inherit flag the handles opened below would mean nothing in the child.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    constexpr DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE;
    HANDLE input = CreateFileW(wide(streams.input).c_str(), GENERIC_READ, share, &inherit, OPEN_EXISTING, 0, nullptr);
    HANDLE output_file = streams.output_file.empty() ? nullptr
                                                     : CreateFileW(wide(streams.output_file).c_str(), GENERIC_WRITE,
                                                                   share, &inherit, OPEN_EXISTING, 0, nullptr);
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = input;
    // A closed output wins over a file, and a file over the pipe. In the first two cases the child
    // does not get the pipe as its standard output, so `out` normally stays empty.
    start.hStdOutput = streams.output_closed ? nullptr : output_file != nullptr ? output_file : out_write;
    start.hStdError = err_write;
    PROCESS_INFORMATION child{};
    // CreateProcessW may write into the command line, so it gets a modifiable buffer.
    std::wstring line = command_line(arguments);
    const std::wstring folder = wide(directory);
    const BOOL started = CreateProcessW(wide(arguments.front()).c_str(), line.data(), nullptr, nullptr, TRUE, 0,
                                        nullptr, folder.c_str(), &start, &child);
    // The parent's write ends must go before reading starts, or read_all would wait forever for
    // the end of the pipe. The read ends are still needed unless the start failed.
    CloseHandle(out_write);
    CloseHandle(err_write);
    CloseHandle(input);
    if (output_file != nullptr) CloseHandle(output_file);
    if (!started) {
        CloseHandle(out.pipe);
        CloseHandle(err.pipe);
        throw std::runtime_error("CreateProcessW " + arguments.front());
    }
    // The two streams are drained at the same time; reading them in turn could hang on a child
    // that fills the pipe not being read.
    HANDLE err_thread = CreateThread(nullptr, 0, read_all, &err, 0, nullptr);
    read_all(&out);
    // `err.text` belongs to the thread until it has ended.
    WaitForSingleObject(err_thread, INFINITE);
    CloseHandle(err_thread);
    // The pipes can end before the process does, and until then the exit code would read as
    // STILL_ACTIVE.
    WaitForSingleObject(child.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(child.hProcess, &code);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    CloseHandle(out.pipe);
    CloseHandle(err.pipe);
    return {static_cast<int>(code), std::move(out.text), std::move(err.text)};
}

// Standard output comes with CR LF line ends, as Windows console programs
// write it; the tests compare it with LF ends, as on Linux. The locale plays
// no part: messages follow the console's code page.
ProcessResult run_program(const std::vector<std::string>& arguments, const std::string& directory,
                          const std::string& /*locale*/, const std::function<void()>& prepare) {
    // A preparation is refused rather than silently dropped, so a test that relies on one cannot
    // pass without it.
    if (prepare) throw std::logic_error("a child process on Windows runs no preparation");
    ProcessResult result = run_windows_process(arguments, directory);
    std::string lines;
    for (std::size_t i = 0; i < result.out.size(); ++i) {
        // Only a CR directly before an LF is dropped: "a\r\nb\r" becomes "a\nb\r". Standard error
        // is left unchanged.
        if (result.out[i] != '\r' || i + 1 >= result.out.size() || result.out[i + 1] != '\n') lines += result.out[i];
    }
    result.out = std::move(lines);
    return result;
}

}  // namespace murke::test
