// How long each tick collects at each repeat period, and whether an echo fits a period.
#include "terminal/RepeatPeriod.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using namespace std::chrono_literals;

// Both lines are eight data bits, no parity and one stop bit, so only the baud rate differs
// between the echo cases that use them.
constexpr LineSettings k1200{1200, 8, Parity::None, StopBits::One};
constexpr LineSettings k115200{115200, 8, Parity::None, StopBits::One};

// The times are given as one braced pair. In every case the first is the smaller, and the test
// below expects the smaller one to be quiet.
struct TimesCase {
    const char* name;
    std::chrono::milliseconds period;
    CollectionTimes times;
};

// PrintToStringParamName prints each case through this, so every instance is named by its name
// field.
void PrintTo(const TimesCase& c, std::ostream* os)
{
    *os << c.name;
}

class CollectionTimesTest : public testing::TestWithParam<TimesCase> {};

// The whole CollectionTimes is compared in one step, so both times must match.
TEST_P(CollectionTimesTest, FollowThePeriod)
{
    EXPECT_EQ(CollectionTimesFor(GetParam().period), GetParam().times);
}

// From half a second up, one time stays 100ms and the other is 85% of the period. Below that, at
// 100ms, the longer time is 85ms and the shorter is 42ms, half of 85 rounded down.
INSTANTIATE_TEST_SUITE_P(Periods, CollectionTimesTest,
                         testing::Values(
                             // One second: the times of old.
                             TimesCase{"OneSecond", 1000ms, {100ms, 850ms}},
                             TimesCase{"TenSeconds", 10000ms, {100ms, 8500ms}},
                             TimesCase{"HalfASecond", 500ms, {100ms, 425ms}},
                             // Shorter: half the bound.
                             TimesCase{"TwoHundredMs", 200ms, {85ms, 170ms}},
                             TimesCase{"HundredMs", 100ms, {42ms, 85ms}}),
                         testing::PrintToStringParamName());

// This covers every period in kRepeatPeriods, not just the listed cases. Each must give 0 < quiet
// < bound < period.
TEST(RepeatPeriodTest, EveryPeriodCollectsWithinItself)
{
    for (const std::chrono::milliseconds period : kRepeatPeriods) {
        const CollectionTimes times = CollectionTimesFor(period);
        EXPECT_LT(times.bound, period);
        EXPECT_LT(times.quiet, times.bound);
        EXPECT_GT(times.quiet, 0ms);
    }
}

struct FitCase {
    const char* name;
    qsizetype bytes;
    LineSettings line;
    std::chrono::milliseconds period;
    bool fits;
};

void PrintTo(const FitCase& c, std::ostream* os)
{
    *os << c.name;
}

class EchoFitTest : public testing::TestWithParam<FitCase> {};

TEST_P(EchoFitTest, TheLineMustCarryTheEchoWithinTheCollection)
{
    EXPECT_EQ(EchoFitsPeriod(GetParam().bytes, GetParam().line, GetParam().period), GetParam().fits);
}

// The cases bracket the limit at 1200 baud in 100ms: eight bytes fit, nine do not. A zero baud
// rate counts as fitting.
INSTANTIATE_TEST_SUITE_P(Echoes, EchoFitTest,
                         testing::Values(FitCase{"FortyAt115200In100ms", 40, k115200, 100ms, true},
                                         FitCase{"FortyAt1200In100ms", 40, k1200, 100ms, false},
                                         FitCase{"EightAt1200In100ms", 8, k1200, 100ms, true},
                                         FitCase{"NineAt1200In100ms", 9, k1200, 100ms, false},
                                         FitCase{"FortyAt1200In1s", 40, k1200, 1000ms, true},
                                         FitCase{"HundredAt1200In1s", 100, k1200, 1000ms, true},
                                         FitCase{"NoBaudRate", 40, LineSettings{0, 8, Parity::None, StopBits::One},
                                                 100ms, true}),
                         testing::PrintToStringParamName());

} // namespace
