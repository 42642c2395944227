#include "link/LinkStatistics.h"

#include <algorithm>
#include <cmath>

namespace linktest {

double DirectionSummary::lossPercent() const
{
    if (sent == 0)
        return 0;
    return 100.0 * static_cast<double>(sent - std::min(received, sent)) / static_cast<double>(sent);
}

DirectionStatistics::DirectionStatistics(std::size_t packetSize, double limit)
    : m_packetSize(packetSize)
    , m_limit(limit)
{
}

void DirectionStatistics::sent(std::uint32_t sequence, Clock::time_point at)
{
    if (sequence >= m_sentAt.size())
        m_sentAt.resize(sequence + 1);
    m_sentAt[sequence] = at;
}

void DirectionStatistics::arrived(const Arrival& arrival, Clock::time_point at)
{
    if (arrival.kind == Arrival::Kind::Corrupted) {
        ++m_corrupted;
        return;
    }
    // A sequence never sent is no packet of this run: a leftover, or a forgery.
    if (arrival.sequence >= m_sentAt.size())
        return;
    if (!m_seen.insert(arrival.sequence).second) {
        ++m_duplicated;
        return;
    }
    if (m_highest && arrival.sequence < *m_highest)
        ++m_outOfOrder;
    m_highest = std::max(m_highest.value_or(0), arrival.sequence);
    m_latencies.push_back(std::chrono::duration<double, std::milli>(at - m_sentAt[arrival.sequence]).count());
    m_lastIntact = at;
}

DirectionSummary DirectionStatistics::summary() const
{
    DirectionSummary summary;
    summary.sent = m_sentAt.size();
    summary.received = m_seen.size();
    summary.corrupted = m_corrupted;
    summary.lost = summary.sent - std::min(summary.sent, summary.received + m_corrupted);
    summary.duplicated = m_duplicated;
    summary.outOfOrder = m_outOfOrder;
    summary.limit = m_limit;
    if (m_latencies.empty())
        return summary;
    summary.latency = Latency{Percentile(m_latencies, 0), Percentile(m_latencies, 0.5), Percentile(m_latencies, 0.95),
                              Percentile(m_latencies, 1)};
    const double seconds = std::chrono::duration<double>(*m_lastIntact - m_sentAt.front()).count();
    if (seconds > 0)
        summary.goodput = static_cast<double>(summary.received * m_packetSize) / seconds;
    return summary;
}

double Percentile(std::vector<double> values, double share)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(std::ceil(share * static_cast<double>(values.size())));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

double LineBytesPerSecond(const LineSettings& settings)
{
    const int bits = 1 + settings.byteSize + (settings.parity == Parity::None ? 0 : 1)
        + (settings.stopBits == StopBits::Two ? 2 : 1);
    return static_cast<double>(settings.baudRate) / bits;
}

double LinkLimit(const LineSettings& sender, const LineSettings& receiver, std::optional<double> airBitsPerSecond)
{
    const double uart = std::min(LineBytesPerSecond(sender), LineBytesPerSecond(receiver));
    return airBitsPerSecond ? std::min(uart, *airBitsPerSecond / 8) : uart;
}

} // namespace linktest
