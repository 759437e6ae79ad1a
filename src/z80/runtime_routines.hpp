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

constexpr std::optional<RuntimeRoutine> find_runtime_routine(std::uint16_t offset) {
    for (const RuntimeRoutine& routine : runtime_routine_table) {
        if (routine.offset == offset) return routine;
    }
    return std::nullopt;
}

}  // namespace murke
