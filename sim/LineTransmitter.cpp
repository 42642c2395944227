/*
 * Paces the module's output: queue appends transmissions, nextDue finds when the next byte ends,
 * and sendDue advances m_lineFreeAt a byte time per due byte and writes the whole batch in one
 * call. Queued bytes always take the line before stream text, which fills it only while the queue
 * is empty. clear resets all state for a new session.
 */
#include "sim/LineTransmitter.h"

#include "sim/Faults.h"

#include <algorithm>
#include <unistd.h>

namespace sim {

namespace {

using namespace std::chrono_literals;

// Minimum spacing between writes; nextHandover holds a due byte back until this much time has
// passed since the last write.
constexpr SimClock::duration kHandoverInterval = 1ms;

} // namespace

void LineTransmitter::queue(std::vector<std::uint8_t> bytes, SimClock::time_point notBefore, SimClock::duration gap,
                            bool isReply)
{
    // sendDue takes a byte from the head before checking whether the head is finished, so an empty
    // transmission must not be queued.
    if (bytes.empty())
        return;
    m_queue.push_back(Transmission{std::move(bytes), 0, notBefore, gap, isReply, {}});
}

std::optional<SimClock::time_point> LineTransmitter::nextDue(bool streaming, SimClock::duration byteTime) const
{
    // A byte ends a byte time after the later of its own earliest start and the previous byte's
    // end; with the line free at 10 ms, nextAt 12 ms and a byte time of 1 ms, the byte is due at
    // 13 ms.
    if (!m_queue.empty())
        return std::max(m_queue.front().nextAt, m_lineFreeAt) + byteTime;
    if (streaming)
        return m_lineFreeAt + byteTime;
    return std::nullopt;
}

std::optional<SimClock::time_point> LineTransmitter::nextHandover(bool streaming, SimClock::duration byteTime) const
{
    const std::optional<SimClock::time_point> due = nextDue(streaming, byteTime);
    if (!due)
        return std::nullopt;
    return std::max(*due, m_lastHandover + kHandoverInterval);
}

std::vector<ReplySent> LineTransmitter::sendDue(int fd, SimClock::time_point now, SimClock::duration byteTime,
                                                bool streaming)
{
    // A stream switched on now starts now, not where the line last fell silent.
    if (streaming && !m_streaming)
        m_lineFreeAt = std::max(m_lineFreeAt, now);
    m_streaming = streaming;

    std::vector<std::uint8_t> batch;
    std::vector<ReplySent> finished;
    // Due is recomputed from the moved m_lineFreeAt on each pass, so a late wake-up catches up
    // every owed byte at line rate.
    for (auto due = nextDue(streaming, byteTime); due && *due <= now; due = nextDue(streaming, byteTime)) {
        m_lineFreeAt = *due;
        if (m_queue.empty()) {
            batch.push_back(static_cast<std::uint8_t>(kStreamText[m_streamPosition]));
            m_streamPosition = (m_streamPosition + 1) % kStreamText.size();
            continue;
        }
        Transmission& head = m_queue.front();
        if (head.sent == 0)
            head.firstWritten = now;
        batch.push_back(head.bytes[head.sent++]);
        // The gap delays only this transmission's next byte; the following transmission starts
        // from its own notBefore.
        head.nextAt = m_lineFreeAt + head.gap;
        if (head.sent == head.bytes.size()) {
            if (head.isReply)
                finished.push_back(ReplySent{std::move(head.bytes), head.firstWritten, now});
            m_queue.pop_front();
        }
    }
    if (batch.empty())
        return finished;
    // Bytes the far side has no room for are lost, as on a real line; the master is
    // non-blocking so the simulator never waits for the program to read.
    [[maybe_unused]] const ssize_t written = ::write(fd, batch.data(), batch.size());
    m_lastHandover = now;
    return finished;
}

std::size_t LineTransmitter::pendingBytes() const
{
    std::size_t pending = 0;
    for (const Transmission& transmission : m_queue)
        pending += transmission.bytes.size() - transmission.sent;
    return pending;
}

void LineTransmitter::clear()
{
    m_queue.clear();
    m_lineFreeAt = {};
    m_lastHandover = {};
    m_streaming = false;
    m_streamPosition = 0;
}

} // namespace sim
