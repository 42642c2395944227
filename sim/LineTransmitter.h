#pragma once

#include "ActivityRecord.h"
#include "SimClock.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace sim {

// The module's transmit side: sends queued bytes to the program one at a time, a byte
// time apart, in the order they were queued; when nothing is queued and streaming is
// on, the stream text fills the line.
class LineTransmitter {
public:
    // notBefore: the earliest moment for the first byte. gap: extra pause after each byte.
    // A reply is reported back from sendDue once its last byte is out.
    void queue(std::vector<std::uint8_t> bytes, SimClock::time_point notBefore, SimClock::duration gap,
               bool isReply);

    // When the next byte has fully crossed the line and is handed over; none when there is
    // nothing to send. A byte reaches the far side at the end of its stop bit.
    std::optional<SimClock::time_point> nextDue(bool streaming, SimClock::duration byteTime) const;

    // Writes the next byte if it is due by now. Returns the reply that byte completed.
    std::optional<ReplySent> sendDue(int fd, SimClock::time_point now, SimClock::duration byteTime,
                                     bool streaming);

    void clear();

private:
    struct Transmission {
        std::vector<std::uint8_t> bytes;
        std::size_t sent = 0;
        SimClock::time_point nextAt;
        SimClock::duration gap;
        bool isReply;
        SimClock::time_point firstWritten;
    };

    std::deque<Transmission> m_queue;
    SimClock::time_point m_lineFreeAt;
    std::size_t m_streamPosition = 0;
};

} // namespace sim
