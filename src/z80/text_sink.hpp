// Where the decoder's text goes: all listing text passes through these two.
#pragma once

#include <string_view>

namespace murke {

class TextSink {
public:
    virtual ~TextSink() = default;
    virtual void emit(std::string_view text) = 0;
    virtual void emit_char(char c) = 0;
};

}  // namespace murke
