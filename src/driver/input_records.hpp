// The input file as the CRL reader's record source.
#pragma once

#include "crl/record_source.hpp"
#include "platform/platform.hpp"

namespace murke {

class InputRecords final : public RecordSource {
public:
    explicit InputRecords(InputFile& file) : file_(file) {}

    bool seek(std::uint32_t offset) override { return file_.seek(offset); }
    std::size_t read(std::span<std::uint8_t> record) override { return file_.read(record); }

private:
    InputFile& file_;
};

}  // namespace murke
