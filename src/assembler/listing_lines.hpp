// The lines of a listing, from its text in memory or read from a byte source
// in pieces, so that a large listing is never held whole: a piece is kept
// while a line given out of it may still be looked at, and then used again.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/byte_source.hpp"

namespace murke {

class ListingLines {
public:
    explicit ListingLines(std::string_view text);
    // `in` is read in pieces of `piece_size` bytes (a line longer than a
    // piece gets a piece of its own).
    explicit ListingLines(ByteSource& in, std::size_t piece_size = 16384);

    // The next line, numbered from 1, without its line end and the end marks
    // 0x1A in front of it (listings joined behind one are read on); false
    // behind the last. A line stays where it is until `release_earlier`.
    // Inline: a line within the piece read is found with one search.
    bool next(std::string_view& line) {
        const std::size_t end = text_.find('\n', position_);
        if (end == std::string_view::npos) return next_across_pieces(line);
        give(line, position_, end);
        return true;
    }
    // No line given before the last one is looked at any more: their room
    // may be used again.
    void release_earlier();
    // Whether a read failed, rather than the input ended.
    bool failed() const { return failed_; }

private:
    struct Piece {
        std::unique_ptr<char[]> bytes;
        std::size_t size = 0;
        std::size_t filled = 0;
    };

    bool next_across_pieces(std::string_view& line);
    // The line from `start` to the line end at `end`.
    void give(std::string_view& line, std::size_t start, std::size_t end) {
        const char* first = text_.data() + start;
        const char* last = text_.data() + end;
        if (last != first && last[-1] == '\r') --last;
        while (first != last && *first == end_mark) ++first;
        line = std::string_view(first, static_cast<std::size_t>(last - first));
        position_ = end + 1;
    }
    static constexpr char end_mark = 0x1A;

    // Reads on into the last piece, or into a new one that takes over the
    // unfinished line from `from`; false when the source gave nothing more.
    bool read_more(std::size_t& from);
    Piece take_piece(std::size_t at_least);

    ByteSource* in_ = nullptr;
    std::size_t piece_size_ = 0;
    std::vector<Piece> in_use_;  // the last is the one read on
    std::vector<Piece> spare_;
    std::string_view text_;      // the bytes of the last piece read so far
    std::size_t position_ = 0;   // in text_, of the next line
    bool ended_ = false;
    bool failed_ = false;
};

}  // namespace murke
