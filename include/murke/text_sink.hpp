// Where listing text goes: all of it passes through these two calls.
#pragma once

#include <string>
#include <string_view>

namespace murke {

class TextSink {
public:
    virtual ~TextSink() = default;
    virtual void emit(std::string_view text) = 0;
    virtual void emit_char(char c) = 0;
};

// Collects the text in `text`.
class StringSink final : public TextSink {
public:
    std::string text;
    void emit(std::string_view t) override { text += t; }
    void emit_char(char c) override { text += c; }
};

}  // namespace murke
