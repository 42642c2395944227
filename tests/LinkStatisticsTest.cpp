// The figures of a link test's direction, from what was sent and what arrived when, and
// the ceilings they are held against.
#include "link/LinkStatistics.h"
#include "link/LinkCeilings.h"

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
    std::optional<double> lossPercent;
};

void PrintTo(const SummaryCase& c, std::ostream* out)
{
    *out << c.name;
}

// Packets 0 to sent - 1, one every 10 ms from start, and the arrivals.
DirectionStatistics Sending(std::size_t sent, const std::vector<Event>& arrivals, const Clock::time_point start)
{
    DirectionStatistics statistics(10);
    for (std::size_t i = 0; i < sent; ++i)
        statistics.sent(static_cast<std::uint32_t>(i), start + i * 10ms);
    for (const Event& event : arrivals) {
        const Arrival arrival = event.sequence < 0
            ? Arrival{Arrival::Kind::Corrupted}
            : Arrival{Arrival::Kind::Packet, static_cast<std::uint32_t>(event.sequence)};
        statistics.arrived(arrival, start + event.at);
    }
    return statistics;
}

class DirectionStatisticsTest : public testing::TestWithParam<SummaryCase> {};

TEST_P(DirectionStatisticsTest, CountsEachKindOfArrival)
{
    const SummaryCase& c = GetParam();
    const DirectionSummary summary = Sending(c.sent, c.arrivals, Clock::now()).summary();
    EXPECT_EQ(summary.sent, c.sent);
    EXPECT_EQ(summary.received, c.received);
    EXPECT_EQ(summary.lost, c.lost);
    EXPECT_EQ(summary.corrupted, c.corrupted);
    EXPECT_EQ(summary.duplicated, c.duplicated);
    EXPECT_EQ(summary.outOfOrder, c.outOfOrder);
    EXPECT_EQ(summary.inFlight, 0u) << "a whole run has nothing in flight";
    EXPECT_EQ(summary.lossPercent(), c.lossPercent);
    EXPECT_EQ(summary.latency.has_value(), c.received > 0);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, DirectionStatisticsTest,
    testing::Values(SummaryCase{"NothingSent", 0, {}, 0, 0, 0, 0, 0, std::nullopt},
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
    DirectionStatistics statistics(10);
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
    ASSERT_TRUE(summary.span);
    EXPECT_EQ(summary.span->from, start);
    EXPECT_EQ(summary.span->to, start + 210ms);
}

// A run cut short: ten packets, one every 10 ms from 0 to 90 ms, stopped at 100 ms.
struct CutShortCase {
    const char* name;
    std::vector<Event> arrivals;
    std::chrono::milliseconds wait;
    std::size_t inFlight, lost;
    std::optional<double> lossPercent;
};

void PrintTo(const CutShortCase& c, std::ostream* out)
{
    *out << c.name;
}

class CutShortTest : public testing::TestWithParam<CutShortCase> {};

TEST_P(CutShortTest, CountsWhatMightStillComeAsInFlightAndTheLossOverTheRest)
{
    const CutShortCase& c = GetParam();
    const Clock::time_point start = Clock::now();
    const DirectionStatistics statistics = Sending(10, c.arrivals, start);
    const DirectionSummary summary = statistics.summaryCutShort(start + 100ms, c.wait);
    EXPECT_EQ(summary.sent, 10u);
    EXPECT_EQ(summary.inFlight, c.inFlight);
    EXPECT_EQ(summary.lost, c.lost);
    EXPECT_EQ(summary.received + summary.inFlight + summary.lost + summary.corrupted, 10u);
    EXPECT_EQ(summary.lossPercent(), c.lossPercent);
    // The same run seen whole counts all that is missing as lost.
    EXPECT_EQ(statistics.summary().lost, c.inFlight + c.lost);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, CutShortTest,
    testing::Values(
        // 0 to 5 arrived 5 ms after sending; 6 to 9, sent within the last 45 ms, may still come.
        CutShortCase{
            "CleanLinkCutShort", {{0, 5ms}, {1, 15ms}, {2, 25ms}, {3, 35ms}, {4, 45ms}, {5, 55ms}}, 45ms, 4, 0, 0},
        // 1 and 3 were sent long enough before the stop to have come: lost.
        CutShortCase{"OlderMissingAreLost", {{0, 5ms}, {2, 25ms}, {4, 45ms}, {5, 55ms}}, 45ms, 4, 2, 100.0 * 2 / 6},
        // A packet measured at 75 ms stretches the wait: 3 to 9 might still come.
        CutShortCase{"TheLongestLatencyStretchesTheWait", {{0, 75ms}, {1, 15ms}, {2, 25ms}}, 10ms, 7, 0, 0},
        // A corrupted arrival is one of the missing, whichever it was: no more in flight than missing.
        CutShortCase{"CorruptedAmongTheRecent", {{0, 5ms}, {-1, 95ms}}, 95ms, 8, 0, 100.0 * 1 / 2},
        CutShortCase{"NothingKnownYet", {}, 200ms, 10, 0, std::nullopt},
        CutShortCase{"NoWaitNothingInFlight", {{0, 5ms}}, 0ms, 0, 9, 90}),
    [](const testing::TestParamInfo<CutShortCase>& tested) { return tested.param.name; });

TEST(CombinedGoodputTest, IsEveryIntactByteOverTheSpanOfBothDirections)
{
    const Clock::time_point start = Clock::now();
    // A to B: 10 bytes at 0 in at 100 ms; B to A: sent at 50 ms, in at 400 ms.
    const DirectionSummary there = Sending(1, {{0, 100ms}}, start).summary();
    DirectionStatistics back(10);
    back.sent(0, start + 50ms);
    back.arrived({Arrival::Kind::Packet, 0}, start + 400ms);
    EXPECT_NEAR(linktest::CombinedGoodput({there, back.summary()}, 10), 20 / 0.4, 1e-6);
    EXPECT_NEAR(linktest::CombinedGoodput({there, Sending(3, {}, start).summary()}, 10), 10 / 0.1, 1e-6)
        << "a direction where nothing arrived adds nothing";
    EXPECT_EQ(linktest::CombinedGoodput({Sending(3, {}, start).summary()}, 10), 0);
}

struct LatencyCase {
    std::vector<double> values;
    double minimum, median, p95, maximum;
};

TEST(LatencyOfTest, TakesTheNearestRank)
{
    for (const LatencyCase& c : std::vector<LatencyCase>{
             {{7}, 7, 7, 7, 7},
             {{3, 1, 2}, 1, 2, 3, 3},
             {{4, 3, 2, 1}, 1, 2, 4, 4},
             {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}, 1, 10, 19, 20},
             {{10, 9, 8, 7, 6, 5, 4, 3, 2, 1}, 1, 5, 10, 10},
         }) {
        const linktest::Latency latency = linktest::LatencyOf(c.values);
        EXPECT_DOUBLE_EQ(latency.minimum, c.minimum) << c.values.size();
        EXPECT_DOUBLE_EQ(latency.median, c.median) << c.values.size();
        EXPECT_DOUBLE_EQ(latency.p95, c.p95) << c.values.size();
        EXPECT_DOUBLE_EQ(latency.maximum, c.maximum) << c.values.size();
    }
}

struct CeilingCase {
    const char* name;
    LineSettings first;
    LineSettings second;
    bool both;
    std::optional<double> air;
    double direction;
    bool own;
    double paceRate;
};

TEST(CeilingsTest, ADirectionsCeilingIsItsOwnUnlessBothTogetherCouldOfferTheAirMore)
{
    const LineSettings at9600{9600, 8, Parity::None, StopBits::One};
    const LineSettings at19200{19200, 8, Parity::None, StopBits::One};
    const LineSettings at2400{2400, 8, Parity::None, StopBits::One};
    const LineSettings at115200Even2{115200, 8, Parity::Even, StopBits::Two};
    for (const CeilingCase& c : std::vector<CeilingCase>{
             {"BothAt9600", at9600, at9600, false, std::nullopt, 960, true, 960},
             {"SlowerSecond", at115200Even2, at9600, false, std::nullopt, 960, true, 960},
             {"ParityAndTwoStopBits", at115200Even2, at115200Even2, false, std::nullopt, 9600, true, 9600},
             {"NineDataBits",
              {9600, 9, Parity::None, StopBits::One},
              at9600,
              false,
              std::nullopt,
              872.7272727272727,
              true,
              872.7272727272727},
             {"AirSlower", at115200Even2, at115200Even2, false, 9600.0, 1200, true, 1200},
             {"AirFaster", at9600, at9600, false, 250000.0, 960, true, 960},
             // Both ways at 960 each would offer the air of 1200 more than it carries.
             {"BothWaysOverTheAir", at9600, at9600, true, 9600.0, 960, false, 600},
             {"BothWaysUnequalUarts", at9600, at19200, true, 9600.0, 960, false, 600},
             {"BothWaysAirTheCeiling", at115200Even2, at115200Even2, true, 9600.0, 1200, false, 600},
             // 240 each way, 480 together: the air holds both.
             {"BothWaysWithinTheAir", at2400, at19200, true, 9600.0, 240, true, 240},
             {"BothWaysExactlyTheAir", at9600, at9600, true, 19200.0, 960, true, 960},
             {"BothWaysAirNotKnown", at9600, at19200, true, std::nullopt, 960, true, 960},
         }) {
        const linktest::LinkCeilings ceilings = linktest::Ceilings(c.first, c.second, c.both, c.air);
        EXPECT_NEAR(ceilings.direction, c.direction, 1e-9) << c.name;
        EXPECT_EQ(ceilings.directionOwn, c.own) << c.name;
        EXPECT_NEAR(ceilings.paceRate(), c.paceRate, 1e-9) << c.name;
        EXPECT_EQ(ceilings.air.has_value(), c.air.has_value()) << c.name;
        // Paced so, the directions together never offer more than the air carries.
        if (c.air) {
            EXPECT_LE(ceilings.paceRate() * (c.both ? 2 : 1), *c.air / 8) << c.name;
        }
    }
}

} // namespace
