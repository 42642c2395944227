// The figures of a link test's direction, from what was sent and what arrived when.
#include "link/LinkStatistics.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using linktest::Arrival;
using linktest::Clock;
using linktest::DirectionStatistics;
using linktest::DirectionSummary;

// One arrival: a sequence, or -1 for a corrupted packet, and when after the start.
struct Event {
    long sequence;
    std::chrono::milliseconds at;
};

struct SummaryCase {
    const char* name;
    std::size_t sent; // sequences 0 to sent - 1, one every 10 ms from the start
    std::vector<Event> arrivals;
    std::size_t received, lost, corrupted, duplicated, outOfOrder;
    double lossPercent;
};

void PrintTo(const SummaryCase& c, std::ostream* out)
{
    *out << c.name;
}

DirectionSummary Summarize(const SummaryCase& c, const Clock::time_point start)
{
    DirectionStatistics statistics(10, 1000);
    for (std::size_t i = 0; i < c.sent; ++i)
        statistics.sent(static_cast<std::uint32_t>(i), start + i * 10ms);
    for (const Event& event : c.arrivals) {
        const Arrival arrival = event.sequence < 0
            ? Arrival{Arrival::Kind::Corrupted}
            : Arrival{Arrival::Kind::Packet, static_cast<std::uint32_t>(event.sequence)};
        statistics.arrived(arrival, start + event.at);
    }
    return statistics.summary();
}

class DirectionStatisticsTest : public testing::TestWithParam<SummaryCase> {};

TEST_P(DirectionStatisticsTest, CountsEachKindOfArrival)
{
    const SummaryCase& c = GetParam();
    const DirectionSummary summary = Summarize(c, Clock::now());
    EXPECT_EQ(summary.sent, c.sent);
    EXPECT_EQ(summary.received, c.received);
    EXPECT_EQ(summary.lost, c.lost);
    EXPECT_EQ(summary.corrupted, c.corrupted);
    EXPECT_EQ(summary.duplicated, c.duplicated);
    EXPECT_EQ(summary.outOfOrder, c.outOfOrder);
    EXPECT_DOUBLE_EQ(summary.lossPercent(), c.lossPercent);
    EXPECT_EQ(summary.latency.has_value(), c.received > 0);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, DirectionStatisticsTest,
    testing::Values(SummaryCase{"NothingSent", 0, {}, 0, 0, 0, 0, 0, 0},
                    SummaryCase{"AllThrough", 3, {{0, 5ms}, {1, 15ms}, {2, 25ms}}, 3, 0, 0, 0, 0, 0},
                    SummaryCase{"NothingArrived", 4, {}, 0, 4, 0, 0, 0, 100},
                    SummaryCase{"OneLost", 4, {{0, 5ms}, {1, 15ms}, {3, 35ms}}, 3, 1, 0, 0, 0, 25},
                    SummaryCase{"OneCorrupted", 4, {{0, 5ms}, {-1, 15ms}, {2, 25ms}, {3, 35ms}}, 3, 0, 1, 0, 0, 25},
                    SummaryCase{
                        "Duplicated", 2, {{0, 5ms}, {0, 6ms}, {1, 15ms}, {1, 16ms}, {0, 17ms}}, 2, 0, 0, 3, 0, 0},
                    SummaryCase{"Swapped", 3, {{1, 15ms}, {0, 16ms}, {2, 25ms}}, 3, 0, 0, 0, 1, 0},
                    SummaryCase{"LateAfterSeveral", 4, {{1, 15ms}, {2, 25ms}, {3, 35ms}, {0, 40ms}}, 4, 0, 0, 0, 1, 0},
                    SummaryCase{"NeverSentIgnored", 2, {{0, 5ms}, {7, 6ms}, {1, 15ms}}, 2, 0, 0, 0, 0, 0}),
    [](const testing::TestParamInfo<SummaryCase>& tested) { return tested.param.name; });

TEST(DirectionStatisticsTest, LatencyFromEachPacketsOwnSendingAndGoodputOverTheWholeRun)
{
    // 20 packets of 10 bytes, one every 10 ms, each arriving 1 to 20 ms after it was sent.
    const Clock::time_point start = Clock::now();
    DirectionStatistics statistics(10, 1000);
    for (std::uint32_t i = 0; i < 20; ++i)
        statistics.sent(i, start + i * 10ms);
    for (std::uint32_t i = 0; i < 20; ++i)
        statistics.arrived({Arrival::Kind::Packet, i}, start + i * 10ms + (1 + i) * 1ms);
    const DirectionSummary summary = statistics.summary();
    ASSERT_TRUE(summary.latency);
    EXPECT_DOUBLE_EQ(summary.latency->minimum, 1);
    EXPECT_DOUBLE_EQ(summary.latency->median, 10);
    EXPECT_DOUBLE_EQ(summary.latency->p95, 19);
    EXPECT_DOUBLE_EQ(summary.latency->maximum, 20);
    // 200 bytes from the first sending at 0 to the last arrival at 210 ms.
    EXPECT_NEAR(summary.goodput, 200 / 0.210, 1e-6);
    EXPECT_EQ(summary.limit, 1000);
}

struct PercentileCase {
    std::vector<double> values;
    double share;
    double expected;
};

TEST(PercentileTest, TakesTheNearestRank)
{
    for (const PercentileCase& c : std::vector<PercentileCase>{
             {{}, 0.5, 0},
             {{7}, 0, 7},
             {{7}, 0.95, 7},
             {{3, 1, 2}, 0.5, 2},
             {{4, 3, 2, 1}, 0.5, 2},
             {{4, 3, 2, 1}, 1, 4},
             {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}, 0.95, 19},
             {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0.95, 10},
         })
        EXPECT_DOUBLE_EQ(linktest::Percentile(c.values, c.share), c.expected) << c.values.size() << " " << c.share;
}

struct LimitCase {
    const char* name;
    LineSettings sender;
    LineSettings receiver;
    std::optional<double> air;
    double expected;
};

TEST(LinkLimitTest, IsTheSlowerUartOrTheAir)
{
    const LineSettings at9600{9600, 8, Parity::None, StopBits::One};
    const LineSettings at115200Even2{115200, 8, Parity::Even, StopBits::Two};
    for (const LimitCase& c : std::vector<LimitCase>{
             {"BothAt9600", at9600, at9600, std::nullopt, 960},
             {"SlowerReceiver", at115200Even2, at9600, std::nullopt, 960},
             {"ParityAndTwoStopBits", at115200Even2, at115200Even2, std::nullopt, 9600},
             {"NineDataBits", {9600, 9, Parity::None, StopBits::One}, at9600, std::nullopt, 872.7272727272727},
             {"AirSlower", at115200Even2, at115200Even2, 9600.0, 1200},
             {"AirFaster", at9600, at9600, 250000.0, 960},
         })
        EXPECT_NEAR(linktest::LinkLimit(c.sender, c.receiver, c.air), c.expected, 1e-9) << c.name;
}

} // namespace
