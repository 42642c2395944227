/*
 * Keeps per-direction link-test figures. sent records each sequence's sending time, and arrived
 * matches what PacketReader found against those times. The summaries then turn the counts,
 * latencies and times into a DirectionSummary. A summary of a finished run counts every missing
 * packet as lost, while one of a run cut short first sets aside those that might still be
 * travelling. CombinedGoodput and LatencyOf work on finished summaries and raw latencies.
 */
#include "link/LinkStatistics.h"

#include <algorithm>
#include <cmath>

namespace linktest {

namespace {

double Seconds(const TimeSpan& span)
{
    return std::chrono::duration<double>(span.to - span.from).count();
}

// The value below which that share of the sorted values lie, by the nearest rank.
double NearestRank(const std::vector<double>& sorted, double share)
{
    // For 10 values, a share of 0.95 gives rank 10, the maximum, and 0.5 gives rank 5, the fifth
    // smallest; a rank of 0 is raised to 1.
    const auto rank = static_cast<std::size_t>(std::ceil(share * static_cast<double>(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

} // namespace

std::optional<double> DirectionSummary::lossPercent() const
{
    // For example, sent 100, in flight 4 and received 90 leaves 96 known, of which 6 are missing,
    // so 6.25 percent. Corrupted packets count as missing.
    const std::size_t known = sent - std::min(inFlight, sent);
    if (known == 0)
        return std::nullopt;
    return 100.0 * static_cast<double>(known - std::min(received, known)) / static_cast<double>(known);
}

DirectionStatistics::DirectionStatistics(std::size_t packetSize)
    : m_packetSize(packetSize)
{
}

void DirectionStatistics::sent(std::uint32_t sequence, Clock::time_point at)
{
    // The sent count is m_sentAt.size(), so a skipped sequence counts as sent. It keeps a default
    // time, which never falls after the in-flight cutoff.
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
    // A second intact copy counts only as duplicated, so received stays at one per sequence and
    // the first copy's latency is the one kept.
    if (!m_seen.insert(arrival.sequence).second) {
        ++m_duplicated;
        return;
    }
    // Compared with the highest sequence so far, before that is raised.
    if (m_highest && arrival.sequence < *m_highest)
        ++m_outOfOrder;
    m_highest = std::max(m_highest.value_or(0), arrival.sequence);
    m_latencies.push_back(std::chrono::duration<double, std::milli>(at - m_sentAt[arrival.sequence]).count());
    m_lastIntact = at;
}

DirectionSummary DirectionStatistics::summary() const
{
    return summarize(std::nullopt);
}

DirectionSummary DirectionStatistics::summaryCutShort(Clock::time_point stoppedAt, Clock::duration wait) const
{
    // The longest latency measured, or 0 when nothing arrived, widens the window whenever it
    // exceeds wait.
    const auto longestLatency = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(
        m_latencies.empty() ? 0.0 : *std::max_element(m_latencies.begin(), m_latencies.end())));
    // With a 500 ms wait and an 800 ms longest latency, packets sent in the last 800 ms before
    // stoppedAt may still count as in flight.
    return summarize(stoppedAt - std::max(wait, longestLatency));
}

DirectionSummary DirectionStatistics::countsSoFar() const
{
    DirectionSummary summary;
    summary.sent = m_sentAt.size();
    summary.received = m_seen.size();
    summary.corrupted = m_corrupted;
    // Sent 10, received 7 and corrupted 1 gives 2 lost; the min keeps the result at 0 instead of
    // wrapping.
    summary.lost = summary.sent - std::min(summary.sent, summary.received + m_corrupted);
    summary.duplicated = m_duplicated;
    summary.outOfOrder = m_outOfOrder;
    return summary;
}

DirectionSummary DirectionStatistics::summarize(std::optional<Clock::time_point> inFlightSince) const
{
    DirectionSummary summary = countsSoFar();
    const std::size_t missing = summary.lost;
    if (inFlightSince) {
        // A corrupted packet tells not which it was: it may be one of these.
        std::size_t recent = 0;
        for (std::uint32_t sequence = 0; sequence < m_sentAt.size(); ++sequence)
            recent += m_sentAt[sequence] > *inFlightSince && !m_seen.contains(sequence) ? 1 : 0;
        // Capped by missing, which already leaves out the corrupted. With 2 missing and 3 recent
        // unseen, 2 are in flight and none is lost.
        summary.inFlight = std::min(recent, missing);
    }
    summary.lost = missing - summary.inFlight;
    // Without an intact arrival there is no latency, span or goodput to give.
    if (m_latencies.empty())
        return summary;
    summary.latency = LatencyOf(m_latencies);
    // m_sentAt cannot be empty here, since every recorded latency came from a sequence below its
    // size.
    summary.span = TimeSpan{m_sentAt.front(), *m_lastIntact};
    // A zero span leaves goodput at 0 rather than dividing by it.
    if (const double seconds = Seconds(*summary.span); seconds > 0)
        summary.goodput = static_cast<double>(summary.received * m_packetSize) / seconds;
    return summary;
}

double CombinedGoodput(const std::vector<DirectionSummary>& directions, std::size_t packetSize)
{
    std::optional<TimeSpan> span;
    std::size_t received = 0;
    for (const DirectionSummary& direction : directions) {
        if (!direction.span)
            continue;
        received += direction.received;
        // Builds the union of the spans: the earliest start and the latest end.
        span = span ? TimeSpan{std::min(span->from, direction.span->from), std::max(span->to, direction.span->to)}
                    : direction.span;
    }
    if (!span || Seconds(*span) <= 0)
        return 0;
    // For example, 50 and 30 packets of 64 bytes received over 2 s give 2560 bytes per second.
    return static_cast<double>(received * packetSize) / Seconds(*span);
}

Latency LatencyOf(std::vector<double> milliseconds)
{
    // Sorts its own copy, taken by value; front and back need at least one value.
    std::sort(milliseconds.begin(), milliseconds.end());
    return {milliseconds.front(), NearestRank(milliseconds, 0.5), NearestRank(milliseconds, 0.95), milliseconds.back()};
}

} // namespace linktest
