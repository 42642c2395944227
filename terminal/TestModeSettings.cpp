#include "terminal/TestModeSettings.h"

#include <array>
#include <cstdlib>

namespace {

constexpr std::array<std::uint8_t, 3> kParityByEntry{kNoParity, kOddParity, kEvenParity};
constexpr std::array<std::uint8_t, 2> kStopBitsByEntry{kOneStopBit, kTwoStopBits};

// Like the C library's atoi: leading blanks skipped, digits up to the first other character, 0 when none.
long DecimalValue(const std::string& text)
{
    return std::strtol(text.c_str(), nullptr, 10);
}

template <std::size_t N> std::uint8_t CodeAt(const std::array<std::uint8_t, N>& table, int entry)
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
        CodeAt(kParityByEntry, parityEntry),
        CodeAt(kStopBitsByEntry, stopBitsEntry),
    };
}
