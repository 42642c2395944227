/*
 * Keeps the receive box's showings as ranges of marks in a traffic record it only reads, so the
 * box can be rebuilt from the stored bytes. add closes a range at the record's current mark,
 * startOver and clear move the start, and the views replay the ranges through receivedBetween. The
 * record must outlive this object.
 */
#include "terminal/ReceiveShowings.h"

#include "terminal/HexText.h"

#include <algorithm>

namespace {

constexpr qsizetype kHexRowBytes = 32;

} // namespace

ReceiveShowings::ReceiveShowings(const TrafficRecord& traffic)
    : m_traffic(traffic)
    , m_start(traffic.mark())
    , m_lastEnd(m_start)
{
}

void ReceiveShowings::add(const QByteArray& stamp, TerminalReceiver::End end)
{
    const TrafficRecord::Mark to = m_traffic.mark();
    m_showings.push_back({m_lastEnd, to, stamp, end});
    m_lastEnd = to;
}

void ReceiveShowings::startOver()
{
    m_start = m_lastEnd;
    m_showings.clear();
}

void ReceiveShowings::clear()
{
    m_lastEnd = m_traffic.mark();
    // The mark moves first, so bytes received but not yet shown are dropped too; startOver alone
    // keeps them for the next showing.
    startOver();
}

QByteArray ReceiveShowings::received() const
{
    return receivedBetween(m_start, m_lastEnd);
}

QByteArray ReceiveShowings::asText(CharacterSplit split) const
{
    // A fresh receiver per call replays the showings in order, so a character split between two
    // showings joins as it did live.
    TerminalReceiver receiver(split);
    QByteArray text;
    for (const Showing& showing : m_showings) {
        const QByteArray arrived = receivedBetween(showing.from, showing.to);
        const QByteArray shown = receiver.take(arrived, showing.end);
        if (!shown.isEmpty())
            text += showing.stamp + shown;
    }
    return text;
}

QByteArray ReceiveShowings::asHex() const
{
    QByteArray hex;
    for (const Showing& showing : m_showings) {
        const QByteArray arrived = receivedBetween(showing.from, showing.to);
        if (arrived.isEmpty())
            continue;
        hex += showing.stamp;
        // Rows of a bounded length: the box lays out a long burst's rows far faster than
        // one line of them all.
        for (qsizetype row = 0; row < arrived.size(); row += kHexRowBytes)
            hex += HexPairs(arrived.mid(row, kHexRowBytes)) + "\r\n";
    }
    return hex;
}

QByteArray ReceiveShowings::receivedBetween(TrafficRecord::Mark from, TrafficRecord::Mark to) const
{
    QByteArray bytes;
    // Here marks count bytes both ways, since at advances over every chunk, but only received
    // chunks are kept; left trims the chunk that crosses to.
    TrafficRecord::Mark at = std::max(from, m_traffic.oldest());
    for (const TrafficRecord::Chunk& chunk : m_traffic.since(from)) {
        if (at >= to)
            break;
        if (chunk.direction == TrafficRecord::Direction::In)
            bytes += chunk.bytes.left(static_cast<qsizetype>(to - at));
        at += static_cast<TrafficRecord::Mark>(chunk.bytes.size());
    }
    return bytes;
}
