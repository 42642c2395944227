/*
 * Keeps a bounded log of traffic chunks, each placed at its mark, the running byte offset that
 * counts dropped bytes too. append notifies the observer, places the chunk at the end mark and
 * trims the oldest. since binary-searches chunks by their end offset, which rises in append order.
 */
#include "terminal/TrafficRecord.h"

#include <algorithm>

void TrafficRecord::append(Direction direction, const QByteArray& bytes, Clock::time_point time)
{
    if (bytes.isEmpty())
        return;
    if (m_observer)
        m_observer(direction, bytes);
    m_chunks.push_back({m_end, {direction, time, bytes}});
    m_end += static_cast<Mark>(bytes.size());
    m_bytes += bytes.size();
    dropOldest();
}

std::vector<TrafficRecord::Chunk> TrafficRecord::since(Mark mark) const
{
    // The first chunk that ends after the mark.
    auto from = std::partition_point(m_chunks.begin(), m_chunks.end(), [mark](const Placed& placed) {
        return placed.at + static_cast<Mark>(placed.chunk.bytes.size()) <= mark;
    });
    std::vector<Chunk> chunks;
    for (auto placed = from; placed != m_chunks.end(); ++placed) {
        chunks.push_back(placed->chunk);
        // A chunk straddling the mark loses its bytes before it: a chunk at 10 with 5 bytes and
        // mark 12 keeps 3.
        if (placed->at < mark)
            chunks.back().bytes.remove(0, static_cast<qsizetype>(mark - placed->at));
    }
    return chunks;
}

void TrafficRecord::dropOldest()
{
    while (m_chunks.size() > m_bound.chunks) {
        m_bytes -= m_chunks.front().chunk.bytes.size();
        m_chunks.pop_front();
    }
    while (m_bytes > m_bound.bytes) {
        Placed& oldest = m_chunks.front();
        // Only the excess over the byte bound is cut, whole chunks first, then the front of one
        // chunk.
        const qsizetype excess = std::min(m_bytes - m_bound.bytes, oldest.chunk.bytes.size());
        m_bytes -= excess;
        if (excess == oldest.chunk.bytes.size()) {
            m_chunks.pop_front();
        } else {
            oldest.chunk.bytes.remove(0, excess);
            // Moving at with the cut keeps every later mark pointing at the same bytes.
            oldest.at += static_cast<Mark>(excess);
        }
    }
}
