// Text for standard output or standard error: held, and written whole at a flush.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace murke {

class TextOutput {
public:
    virtual ~TextOutput() = default;
    void write(std::string_view text) { held_ += text; }
    // Writes out the text held; false once any flush of this output failed.
    bool flush() {
        if (!held_.empty() && !write_out(held_)) failed_ = true;
        held_.clear();
        return !failed_;
    }

private:
    // Writes all of `text` where the output goes; false when it could not.
    virtual bool write_out(std::string_view text) = 0;

    std::string held_;
    bool failed_ = false;
};

// The process's standard output and standard error. On Windows each line
// feed goes out as carriage return and line feed, as the C library's text
// mode writes it; elsewhere the bytes go out as they are.
std::unique_ptr<TextOutput> standard_output_text();
std::unique_ptr<TextOutput> standard_error_text();

}  // namespace murke
