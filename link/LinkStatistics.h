#pragma once

#include "link/LinkPacket.h"
#include "serial/LineSettings.h"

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

// What one direction of a link test came to.
struct DirectionSummary {
    std::size_t sent = 0;
    std::size_t received = 0;       // intact, each sequence once
    std::size_t lost = 0;           // sent, and neither received nor seen corrupted
    std::size_t corrupted = 0;      // arrived with a failing check
    std::size_t duplicated = 0;     // intact again after the first time
    std::size_t outOfOrder = 0;     // intact, first time, after a later sequence
    std::optional<Latency> latency; // none when nothing arrived
    double goodput = 0;             // bytes of intact packets per second
    double limit = 0;               // bytes per second the slower UART and the air allow

    // Sent packets that did not arrive intact, in percent of those sent; 0 when none was sent.
    double lossPercent() const;
};

// The figures of one direction as its packets go and come: the time each was sent, and
// what the reader found in what arrived.
class DirectionStatistics {
public:
    DirectionStatistics(std::size_t packetSize, double limit);

    void sent(std::uint32_t sequence, Clock::time_point at);
    void arrived(const Arrival& arrival, Clock::time_point at);

    DirectionSummary summary() const;
    // How many sequences have arrived intact so far.
    std::size_t receivedCount() const { return m_seen.size(); }

private:
    const std::size_t m_packetSize;
    const double m_limit;
    std::vector<Clock::time_point> m_sentAt; // by sequence
    std::set<std::uint32_t> m_seen;
    std::optional<std::uint32_t> m_highest;
    std::vector<double> m_latencies; // ms
    std::size_t m_corrupted = 0;
    std::size_t m_duplicated = 0;
    std::size_t m_outOfOrder = 0;
    std::optional<Clock::time_point> m_lastIntact;
};

// The value below which that share of the values lie, by the nearest rank; values need
// not be sorted, and 0 for none.
double Percentile(std::vector<double> values, double share);

// Bytes per second the line carries at those settings: start, data, parity and stop bits.
double LineBytesPerSecond(const LineSettings& settings);
// The most a link carries, in bytes per second: the slower UART, and the air when its rate
// in bits per second is known.
double LinkLimit(const LineSettings& sender, const LineSettings& receiver, std::optional<double> airBitsPerSecond);

} // namespace linktest
