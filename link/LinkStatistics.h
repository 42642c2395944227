#pragma once

#include "link/LinkPacket.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <vector>

namespace linktest {

using Clock = std::chrono::steady_clock;

// Latency figures, in milliseconds.
struct Latency {
    double minimum = 0;
    double median = 0;
    double p95 = 0;
    double maximum = 0;
};

// From one moment to a later one.
struct TimeSpan {
    Clock::time_point from;
    Clock::time_point to;
};

// What one direction of a link test came to.
struct DirectionSummary {
    std::size_t sent = 0;
    std::size_t received = 0;       // intact, each sequence once
    std::size_t inFlight = 0;       // sent so shortly before the run was cut short that their fate is not known
    std::size_t lost = 0;           // sent, and neither received, seen corrupted nor in flight
    std::size_t corrupted = 0;      // arrived with a failing check
    std::size_t duplicated = 0;     // intact again after the first time
    std::size_t outOfOrder = 0;     // intact, first time, after a later sequence
    std::optional<Latency> latency; // none when nothing arrived
    double goodput = 0;             // bytes of intact packets per second over the span
    // From the first sending to the last intact arrival; none when nothing arrived.
    std::optional<TimeSpan> span;

    // The packets whose fate is known that did not arrive intact, in percent of them; none
    // when no packet's fate is known.
    std::optional<double> lossPercent() const;
};

// The figures of one direction as its packets go and come: the time each was sent, and
// what the reader found in what arrived.
class DirectionStatistics {
public:
    explicit DirectionStatistics(std::size_t packetSize);

    void sent(std::uint32_t sequence, Clock::time_point at);
    void arrived(const Arrival& arrival, Clock::time_point at);

    // The figures when every packet has had its time to arrive: what has not is lost.
    DirectionSummary summary() const;
    // The figures of a run cut short at stoppedAt. A packet that had not arrived by then is
    // in flight when it was sent within the wait before it, or within the longest latency
    // measured when that is longer: it might still have come.
    DirectionSummary summaryCutShort(Clock::time_point stoppedAt, Clock::duration wait) const;

    // The counts so far, for a progress line: sent, received, corrupted, duplicated and
    // out of order, without the latency and goodput that take longer to work out.
    DirectionSummary countsSoFar() const;
    // How many sequences have arrived intact so far.
    std::size_t receivedCount() const { return m_seen.size(); }

private:
    DirectionSummary summarize(std::optional<Clock::time_point> inFlightSince) const;

    const std::size_t m_packetSize;
    std::vector<Clock::time_point> m_sentAt; // by sequence
    std::set<std::uint32_t> m_seen;
    std::optional<std::uint32_t> m_highest;
    std::vector<double> m_latencies; // ms
    std::size_t m_corrupted = 0;
    std::size_t m_duplicated = 0;
    std::size_t m_outOfOrder = 0;
    std::optional<Clock::time_point> m_lastIntact;
};

// The goodput of the directions together: the bytes of all their intact packets over the
// span from the first sending of any to the last intact arrival of any; 0 when nothing arrived.
double CombinedGoodput(const std::vector<DirectionSummary>& directions, std::size_t packetSize);

// The latency figures of those values, in milliseconds: the median and the 95th percentile
// by the nearest rank. The values need not be sorted; there is at least one.
Latency LatencyOf(std::vector<double> milliseconds);

} // namespace linktest
