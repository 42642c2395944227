#include "sim/UartMatch.h"

#include <algorithm>

namespace sim {

UartMatch MatchOf(const LineSettings& line, const LineSettings& uart)
{
    if (SettingsNotKept(uart, line).empty())
        return UartMatch::Same;
    // Beyond this ratio of rates, no start bit is followed by its stop bit where the UART looks.
    constexpr double kFarOff = 1.6;
    const double ratio = static_cast<double>(std::max(line.baudRate, uart.baudRate))
        / static_cast<double>(std::max<std::uint32_t>(std::min(line.baudRate, uart.baudRate), 1));
    return ratio > kFarOff ? UartMatch::Lost : UartMatch::Garbled;
}

std::uint8_t Garbled(std::uint8_t byte)
{
    // Bits sampled off their places: the byte shifted, the stop bit's mark shifted in.
    const auto taken = static_cast<std::uint8_t>((byte >> 1) | 0x80);
    return taken != byte ? taken : static_cast<std::uint8_t>(~byte);
}

} // namespace sim
