#pragma once

#include "serial/LineSettings.h"

#include <optional>

namespace linktest {

// Bytes per second the line carries at those settings: start, data, parity and stop bits.
double LineBytesPerSecond(const LineSettings& settings);

// What bounds the goodput of a link test, in bytes per second. A direction's ceiling is the
// slower of its two UARTs and the air; it is the same both ways, since both directions pass
// the same two UARTs. It is the direction's own unless both directions send and together
// could offer the air more than it carries: then what one gets depends on what the other
// takes, and only the two together have a ceiling, the air's.
struct LinkCeilings {
    double direction = 0;
    bool directionOwn = true;
    std::optional<double> air; // when its rate is known

    // The rate a direction sends at when it goes as fast as the link carries: its ceiling,
    // or its half of the air when the air is shared.
    double paceRate() const;
};

LinkCeilings Ceilings(const LineSettings& first, const LineSettings& second, bool both,
                      std::optional<double> airBitsPerSecond);

} // namespace linktest
