#include "terminal/RepeatPeriod.h"

#include <algorithm>

using std::chrono::duration_cast;
using std::chrono::milliseconds;

CollectionTimes CollectionTimesFor(milliseconds period, const LineSettings& line)
{
    constexpr milliseconds kLongestQuiet{100};
    constexpr milliseconds kMargin{5};
    const milliseconds bound = period * 85 / 100;
    const milliseconds fewBytes = duration_cast<milliseconds>(3 * ByteTime(line)) + kMargin;
    const milliseconds quiet = std::min({kLongestQuiet, std::max(period / 5, fewBytes), bound / 2});
    return {quiet, bound};
}

bool EchoFitsPeriod(qsizetype bytes, const LineSettings& line, milliseconds period)
{
    return (bytes + 2) * ByteTime(line) <= CollectionTimesFor(period, line).bound;
}
