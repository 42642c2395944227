/*
 * Turns line settings and an optional air rate into byte-per-second ceilings for a link test.
 * Ceilings fills a LinkCeilings, and its paceRate then picks the sending rate.
 */
#include "link/LinkCeilings.h"

#include <algorithm>

namespace linktest {

double LineBytesPerSecond(const LineSettings& settings)
{
    // 9600 baud with 8 data bits, no parity and one stop bit makes 10 bits per byte, so 960 bytes
    // per second.
    const int bits = 1 + settings.byteSize + (settings.parity == Parity::None ? 0 : 1)
        + (settings.stopBits == StopBits::Two ? 2 : 1);
    return static_cast<double>(settings.baudRate) / bits;
}

LinkCeilings Ceilings(const LineSettings& first, const LineSettings& second, bool both,
                      std::optional<double> airBitsPerSecond)
{
    LinkCeilings ceilings;
    const double uart = std::min(LineBytesPerSecond(first), LineBytesPerSecond(second));
    ceilings.direction = uart;
    if (airBitsPerSecond) {
        ceilings.air = *airBitsPerSecond / 8;
        ceilings.direction = std::min(uart, *ceilings.air);
        // Take 960 B/s UARTs and 2400 bit/s air (300 B/s) with both directions sending: together
        // they offer 1920, more than 300, so the air is shared.
        ceilings.directionOwn = !both || 2 * uart <= *ceilings.air;
    }
    return ceilings;
}

double LinkCeilings::paceRate() const
{
    // air is read only when directionOwn is false, and Ceilings clears that only when it has an
    // air rate; 300 B/s of air gives 150 here.
    return directionOwn ? direction : *air / 2;
}

} // namespace linktest
