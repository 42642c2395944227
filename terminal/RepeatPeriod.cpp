/*
 * Derives each tick's quiet time and bound from the repeat period, and tests whether a sent
 * burst's echo fits that bound.
 */
#include "terminal/RepeatPeriod.h"

#include <algorithm>

using std::chrono::milliseconds;

CollectionTimes CollectionTimesFor(milliseconds period)
{
    constexpr milliseconds kLongestQuiet{100};
    const milliseconds bound = period * 85 / 100;
    return {std::min(kLongestQuiet, bound / 2), bound};
}

bool EchoFitsPeriod(qsizetype bytes, const LineSettings& line, milliseconds period)
{
    return (bytes + 2) * ByteTime(line) <= CollectionTimesFor(period).bound;
}
