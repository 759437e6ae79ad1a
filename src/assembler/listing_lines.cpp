// Splitting a listing into lines, piece by piece.
#include "assembler/listing_lines.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace murke {

ListingLines::ListingLines(std::string_view text) : text_(text), ended_(true) {}

ListingLines::ListingLines(ByteSource& in, std::size_t piece_size) : in_(&in), piece_size_(piece_size) {}

ListingLines::Piece ListingLines::take_piece(std::size_t at_least) {
    const auto big_enough = std::find_if(spare_.begin(), spare_.end(), [&](const Piece& p) { return p.size >= at_least; });
    if (big_enough != spare_.end()) {
        Piece p = std::move(*big_enough);
        spare_.erase(big_enough);
        p.filled = 0;
        return p;
    }
    const std::size_t size = std::max(piece_size_, at_least);
    // Left unset: every byte is read into before it is looked at.
    return {std::unique_ptr<char[]>(new char[size]), size, 0};
}

bool ListingLines::read_more(std::size_t& from) {
    if (ended_) return false;
    if (in_use_.empty() || in_use_.back().filled == in_use_.back().size) {
        // The unfinished line moves to the front of a new piece, with room
        // behind it for at least as much again.
        const std::size_t carried = text_.size() - from;
        Piece p = take_piece(carried == 0 ? piece_size_ : 2 * carried);
        if (carried != 0) std::memcpy(p.bytes.get(), text_.data() + from, carried);
        p.filled = carried;
        in_use_.push_back(std::move(p));
        from = 0;
    }
    Piece& last = in_use_.back();
    const std::size_t wanted = last.size - last.filled;
    const ReadResult got = in_->read({reinterpret_cast<std::uint8_t*>(last.bytes.get()) + last.filled, wanted});
    last.filled += got.count;
    text_ = std::string_view(last.bytes.get(), last.filled);
    // A short read is the end, or a failure that ends the listing as well.
    if (got.count < wanted) ended_ = true;
    failed_ = got.failed;
    return got.count != 0;
}

bool ListingLines::next_across_pieces(std::string_view& line) {
    std::size_t start = position_;
    std::size_t end = std::string_view::npos;
    while (end == std::string_view::npos) {
        const std::size_t searched = text_.size() - std::min(start, text_.size());
        if (!read_more(start)) break;
        end = text_.find('\n', start + searched);
    }
    if (end == std::string_view::npos) {
        if (start >= text_.size()) return false;
        end = text_.size();
    }
    give(line, start, end);
    return true;
}

void ListingLines::release_earlier() {
    if (in_use_.size() < 2) return;
    std::move(in_use_.begin(), in_use_.end() - 1, std::back_inserter(spare_));
    in_use_.erase(in_use_.begin(), in_use_.end() - 1);
}

}  // namespace murke
