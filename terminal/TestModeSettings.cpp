#include "terminal/TestModeSettings.h"

#include <array>
#include <cstdlib>

namespace {

// The panel's lists in the module's order of codes.
constexpr std::array kParityByEntry{Parity::None, Parity::Odd, Parity::Even};
constexpr std::array kStopBitsByEntry{StopBits::One, StopBits::Two};

// Like the C library's atoi: leading blanks skipped, digits up to the first other character, 0 when none.
long DecimalValue(const std::string& text)
{
    return std::strtol(text.c_str(), nullptr, 10);
}

template <typename T, std::size_t N> T SettingAt(const std::array<T, N>& table, int entry)
{
    return table[entry >= 0 && entry < static_cast<int>(N) ? static_cast<std::size_t>(entry) : 0];
}

} // namespace

LineSettings TestModeSettings(const std::string& baudText, const std::string& dataBitsText, int parityEntry,
                              int stopBitsEntry)
{
    return LineSettings{
        static_cast<std::uint32_t>(DecimalValue(baudText)),
        static_cast<std::uint8_t>(DecimalValue(dataBitsText)),
        SettingAt(kParityByEntry, parityEntry),
        SettingAt(kStopBitsByEntry, stopBitsEntry),
    };
}
