// Everything one run of the disassembler keeps, passed to the operations of
// the run loop and start-up.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "crl/function_module.hpp"
#include "crl/labels.hpp"
#include "driver/directory.hpp"
#include "driver/options.hpp"
#include "driver/output_sink.hpp"
#include "platform/platform.hpp"

namespace murke {

struct RunContext {
    explicit RunContext(Platform& p) : platform(p), sink(p) {}

    Platform& platform;
    Options options;
    OutputSink sink;
    Directory directory;
    FunctionModule module;
    LabelTable labels;
    // The input file as start-up found it: its stored name and its identity.
    std::string input_path;
    FileIdentity input_identity;
    // The bytes of the input that a CRL file can address, read once at
    // start-up into `input_storage`; the directory and every module are
    // taken from them.
    std::unique_ptr<std::uint8_t[]> input_storage;
    std::span<const std::uint8_t> input_bytes;
};

}  // namespace murke
