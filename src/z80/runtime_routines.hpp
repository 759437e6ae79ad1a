// The routines of the BDS C run-time package, by their distance from the origin.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace murke {

enum class RuntimeForm : std::uint8_t {
    Plain,          // the name after the target
    InlineWord,     // a word follows the call in the code
    InlineByte,     // a byte follows the call in the code
    ArgumentDigit,  // "ma<digit>toh"
};

struct RuntimeRoutine {
    std::uint16_t offset;
    std::string_view name;
    RuntimeForm form;
    char digit = '\0';
};

inline constexpr std::array<RuntimeRoutine, 38> runtime_routine_table = {{
    {0x004D, "DEI", RuntimeForm::InlineWord},
    {0x005C, "DEI", RuntimeForm::InlineByte},
    {0x006B, "SEI", RuntimeForm::InlineWord},
    {0x0077, "SEI", RuntimeForm::InlineByte},
    {0x0083, "DLI", RuntimeForm::InlineWord},
    {0x0090, "DLI", RuntimeForm::InlineByte},
    {0x009D, "PZINH", RuntimeForm::Plain},
    {0x00A3, "PNZINH", RuntimeForm::Plain},
    {0x00A9, "PCINH", RuntimeForm::Plain},
    {0x00AF, "PNCINH", RuntimeForm::Plain},
    {0x00B5, "PPINH", RuntimeForm::Plain},
    {0x00BB, "PMINH", RuntimeForm::Plain},
    {0x00C1, "PZIND", RuntimeForm::Plain},
    {0x00C7, "PNZIND", RuntimeForm::Plain},
    {0x00CD, "PCIND", RuntimeForm::Plain},
    {0x00D3, "PNCIND", RuntimeForm::Plain},
    {0x00D9, "PPIND", RuntimeForm::Plain},
    {0x00DF, "PMIND", RuntimeForm::Plain},
    {0x00E5, "EQWEL", RuntimeForm::Plain},
    {0x00EC, "ALBU", RuntimeForm::Plain},
    {0x00F3, "AGBU", RuntimeForm::Plain},
    {0x010F, "SMODE", RuntimeForm::Plain},
    {0x0129, "USMOD", RuntimeForm::Plain},
    {0x013F, "SMUL", RuntimeForm::Plain},
    {0x016B, "USMUL", RuntimeForm::Plain},
    {0x0189, "USDIV", RuntimeForm::Plain},
    {0x01CB, "SDIV", RuntimeForm::Plain},
    {0x01DD, "CMPHD", RuntimeForm::Plain},
    {0x01FA, "CMH", RuntimeForm::Plain},
    {0x0202, "CMD", RuntimeForm::Plain},
    {0x020A, "", RuntimeForm::ArgumentDigit, '1'},
    {0x0213, "", RuntimeForm::ArgumentDigit, '2'},
    {0x0219, "", RuntimeForm::ArgumentDigit, '3'},
    {0x021F, "", RuntimeForm::ArgumentDigit, '4'},
    {0x0225, "", RuntimeForm::ArgumentDigit, '5'},
    {0x0226, "", RuntimeForm::ArgumentDigit, '6'},  // one byte above digit 5
    {0x0231, "", RuntimeForm::ArgumentDigit, '7'},
    {0x0237, "arghak", RuntimeForm::Plain},
}};

constexpr bool offsets_ascend(const std::array<RuntimeRoutine, 38>& table) {
    for (std::size_t i = 1; i < table.size(); ++i) {
        if (table[i - 1].offset >= table[i].offset) return false;
    }
    return true;
}
static_assert(offsets_ascend(runtime_routine_table), "the last routine lies highest");

// Per offset up to the last routine's, its row in the table plus one, or 0:
// every call and jump looks its target up here.
inline constexpr auto runtime_routine_rows = [] {
    std::array<std::uint8_t, runtime_routine_table.back().offset + 1> rows{};
    for (std::size_t i = 0; i < runtime_routine_table.size(); ++i) {
        rows[runtime_routine_table[i].offset] = static_cast<std::uint8_t>(i + 1);
    }
    return rows;
}();

constexpr std::optional<RuntimeRoutine> find_runtime_routine(std::uint16_t offset) {
    if (offset >= runtime_routine_rows.size() || runtime_routine_rows[offset] == 0) return std::nullopt;
    return runtime_routine_table[runtime_routine_rows[offset] - 1u];
}

}  // namespace murke
