#include "LineTransmitter.h"

#include "Faults.h"

#include <algorithm>
#include <unistd.h>

namespace sim {

void LineTransmitter::queue(std::vector<std::uint8_t> bytes, SimClock::time_point notBefore,
                            SimClock::duration gap, bool isReply)
{
    if (bytes.empty())
        return;
    m_queue.push_back(Transmission{std::move(bytes), 0, notBefore, gap, isReply, {}});
}

std::optional<SimClock::time_point> LineTransmitter::nextDue(bool streaming, SimClock::duration byteTime) const
{
    if (!m_queue.empty())
        return std::max(m_queue.front().nextAt, m_lineFreeAt) + byteTime;
    if (streaming)
        return m_lineFreeAt + byteTime;
    return std::nullopt;
}

std::optional<ReplySent> LineTransmitter::sendDue(int fd, SimClock::time_point now, SimClock::duration byteTime,
                                                  bool streaming)
{
    const std::optional<SimClock::time_point> due = nextDue(streaming, byteTime);
    if (!due || now < *due)
        return std::nullopt;

    // A byte the far side has no room for is lost, as on a real line; the master is
    // non-blocking so the simulator never waits for the program to read.
    if (m_queue.empty()) {
        const std::uint8_t byte = static_cast<std::uint8_t>(kStreamText[m_streamPosition]);
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
        m_streamPosition = (m_streamPosition + 1) % kStreamText.size();
        m_lineFreeAt = SimClock::now();
        return std::nullopt;
    }

    Transmission& head = m_queue.front();
    [[maybe_unused]] const ssize_t written = ::write(fd, &head.bytes[head.sent], 1);
    const SimClock::time_point writtenAt = SimClock::now();
    if (head.sent == 0)
        head.firstWritten = writtenAt;
    ++head.sent;
    m_lineFreeAt = writtenAt;
    head.nextAt = m_lineFreeAt + head.gap;
    if (head.sent < head.bytes.size())
        return std::nullopt;

    std::optional<ReplySent> finished;
    if (head.isReply)
        finished = ReplySent{std::move(head.bytes), head.firstWritten, writtenAt};
    m_queue.pop_front();
    return finished;
}

void LineTransmitter::clear()
{
    m_queue.clear();
    m_lineFreeAt = {};
    m_streamPosition = 0;
}

} // namespace sim
