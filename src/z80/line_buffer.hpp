// Listing text held back in one block and handed on to a sink in large
// pieces, so that a line costs a copy rather than a trip through the sinks;
// an instruction line is printed straight into it.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <span>
#include <string_view>

#include "murke/text_sink.hpp"
#include "z80/number_text.hpp"

namespace murke {

class LineBuffer final : public TextSink {
public:
    static constexpr std::size_t capacity = 4096;

    explicit LineBuffer(TextSink& to) : to_(to) {}
    LineBuffer(const LineBuffer&) = delete;
    LineBuffer& operator=(const LineBuffer&) = delete;

    void emit(std::string_view text) override {
        if (text.size() > capacity - used_) {
            hand_on();
            if (text.size() > capacity) {
                ++hand_ons_;
                return to_.emit(text);
            }
        }
        std::memcpy(buffer_.data() + used_, text.data(), text.size());
        used_ += text.size();
    }
    // A number's text, copied with its whole room where that fits.
    void emit(const NumberText& number) {
        if (capacity - used_ < sizeof number.text) return emit(std::string_view(number));
        std::memcpy(buffer_.data() + used_, number.text, sizeof number.text);
        used_ += number.size;
    }
    void emit_char(char c) override {
        if (used_ == capacity) hand_on();
        buffer_[used_++] = c;
    }

    // The free room at the end, at least `count` (at most `capacity`)
    // characters: the text held so far is handed on when less is left.
    std::span<char> room(std::size_t count) {
        if (capacity - used_ < count) hand_on();
        return std::span(buffer_).subspan(used_);
    }
    // Takes the first `count` characters of the room as text.
    void commit(std::size_t count) { used_ += count; }

    // Hands the text held so far on to the sink.
    void hand_on() {
        if (used_ == 0) return;
        const std::size_t count = used_;
        used_ = 0;
        ++hand_ons_;
        to_.emit(std::string_view(buffer_.data(), count));
    }
    // How many times text went on to the sink.
    std::size_t hand_ons() const { return hand_ons_; }

private:
    TextSink& to_;
    std::array<char, capacity> buffer_;
    std::size_t used_ = 0;
    std::size_t hand_ons_ = 0;
};

}  // namespace murke
