// Where the reader takes a CRL file's bytes from: an open file, or the bytes
// of a whole file in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace murke {

class RecordSource {
public:
    virtual ~RecordSource() = default;
    // Positions the source at `offset` bytes from its start.
    virtual bool seek(std::uint32_t offset) = 0;
    // Fills `record` from the position on and answers the count; a short
    // count at the end is no error.
    virtual std::size_t read(std::span<std::uint8_t> record) = 0;
};

// A CRL file already in memory. Every seek succeeds; past the end a read
// gives nothing, as a file's does.
class ByteRecords final : public RecordSource {
public:
    explicit ByteRecords(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    bool seek(std::uint32_t offset) override;
    std::size_t read(std::span<std::uint8_t> record) override;

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
};

}  // namespace murke
