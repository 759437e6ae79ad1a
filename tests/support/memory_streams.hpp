// A byte source over text in memory and a text output that keeps what is
// flushed to it, in place of the files and standard streams of a run.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/byte_source.hpp"
#include "platform/text_output.hpp"

namespace murke::test {

// Gives `text`; with `fails_at_end`, its end is a read error instead.
struct TextSource final : ByteSource {
    explicit TextSource(std::string_view text, bool fails_at_end = false) : rest(text), fails(fails_at_end) {}
    ReadResult read(std::span<std::uint8_t> into) override {
        const std::size_t n = std::min(into.size(), rest.size());
        std::memcpy(into.data(), rest.data(), n);
        rest.remove_prefix(n);
        return {n, fails && n < into.size()};
    }
    std::string_view rest;
    bool fails;
};

// Keeps what is flushed to it; with `fails`, every write out fails.
struct CollectedText final : TextOutput {
    explicit CollectedText(bool failing = false) : fails(failing) {}
    bool write_out(std::string_view flushed) override {
        if (!fails) text += flushed;
        return !fails;
    }
    std::string text;
    bool fails;
};

}  // namespace murke::test
