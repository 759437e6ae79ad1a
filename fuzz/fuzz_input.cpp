/*
 * Turns arbitrary bytes into one run of the program: the first four select the arguments and the
 * fake platform's limits, and the rest becomes the input file. prepare_run fills the arguments and
 * the platform of a FuzzRun together, since some options need a file to exist. fuzz_input goes the
 * other way and puts chosen control bytes in front of a file.
 */
#include "fuzz_input.hpp"

#include <array>
#include <cstdio>

namespace murke::fuzz {

namespace {

constexpr std::array<const char*, 4> selections = {"--MAIN", "--GREET", "--F", "--"};

}  // namespace

void prepare_run(std::span<const std::uint8_t> data, FuzzRun& run) {
    std::array<std::uint8_t, control_bytes> control{};
    // Control bytes that a short input lacks stay 0: two bytes of data give no origin digits, no
    // limits and an empty file.
    for (std::size_t i = 0; i < control_bytes && i < data.size(); ++i) control[i] = data[i];
    const std::span<const std::uint8_t> file = data.size() > control_bytes ? data.subspan(control_bytes) : data.subspan(data.size());
    test::FakePlatform& p = run.platform;
    p.files["T.CRL"] = std::string(file.begin(), file.end());

    const std::uint8_t flags = control[0];
    run.arguments = {"T.CRL"};
    if (flags & option_file) run.arguments.push_back("OUT");
    if (flags & option_list) run.arguments.push_back("-L");
    if (flags & option_8080) run.arguments.push_back("-I");
    if (flags & option_no_strings) run.arguments.push_back("-N");
    if (flags & option_katakana) run.arguments.push_back("-K");
    if (flags & option_append) {
        run.arguments.push_back("-A");
        p.files["OUT"] = "\tFUNCTION\tOLD\r\n\tENDFUNC\r\n\x1A";
    }
    if (flags & option_quiet) run.arguments.push_back("-G");
    if (flags & option_select) run.arguments.push_back(selections[control[1] & 3]);
    if (control[1] & byte1_complete) run.arguments.push_back("-E");
    if (control[1] & byte1_origin) {
        char origin[8];
        // Two characters, four hex digits and the terminator take 7 of the 8 bytes; 01H and 00H
        // give -O0100.
        std::snprintf(origin, sizeof origin, "-O%02X%02X", control[2], control[3]);
        run.arguments.push_back(origin);
    }
    // Byte 3 is also the low byte of the origin: 85H leaves 80 bytes of disk and, under
    // byte1_origin, ends the origin in 85.
    if (control[3] & 0x80) p.disk_left = 16u * (control[3] & 0x7Fu);
    if (control[3] & 0x40) p.memory_left = 140000u + 2000u * (control[3] & 0x0Fu);
    if (control[3] & 0x20) p.keys = {19, 'x', 19, 3};
    if (control[3] & 0x10) {
        p.standard_input = p.files["T.CRL"];
        run.arguments[0] = "-";
    }
}

std::vector<std::uint8_t> fuzz_input(std::uint8_t flags, std::uint8_t byte1, std::uint8_t byte2,
                                     std::uint8_t byte3, const std::vector<std::uint8_t>& file) {
    std::vector<std::uint8_t> out = {flags, byte1, byte2, byte3};
    out.insert(out.end(), file.begin(), file.end());
    return out;
}

}  // namespace murke::fuzz
