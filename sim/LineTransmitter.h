#pragma once

#include "sim/ActivityRecord.h"
#include "sim/SimClock.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace sim {

// The module's transmit side: sends queued bytes to the program in the order they were
// queued, each a byte time after the one before; when nothing is queued and streaming is
// on, the stream text fills the line.
//
// A byte is due when its stop bit has crossed the line. Due bytes are handed over
// together, at most once a millisecond, as a USB serial adapter passes on what it has
// received once per frame: at 9600 baud and below every byte still goes on its own, at
// 115200 the program gets groups of about a dozen.
class LineTransmitter {
public:
    // notBefore: the earliest moment for the first byte. gap: extra pause after each byte.
    // A reply is reported back from sendDue once its last byte is out.
    void queue(std::vector<std::uint8_t> bytes, SimClock::time_point notBefore, SimClock::duration gap, bool isReply);

    // When sendDue has something to hand over; none when there is nothing to send.
    std::optional<SimClock::time_point> nextHandover(bool streaming, SimClock::duration byteTime) const;

    // Writes every byte that is due by now, in one write. Returns the replies whose last
    // byte went with it.
    std::vector<ReplySent> sendDue(int fd, SimClock::time_point now, SimClock::duration byteTime, bool streaming);

    // The bytes queued and not yet handed over.
    std::size_t pendingBytes() const;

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

    // When the next byte has fully crossed the line.
    std::optional<SimClock::time_point> nextDue(bool streaming, SimClock::duration byteTime) const;

    std::deque<Transmission> m_queue;
    // When the line finished its last byte, by the line's rate rather than by when the
    // simulator got round to it, so that a late wake-up does not slow the line down.
    SimClock::time_point m_lineFreeAt;
    SimClock::time_point m_lastHandover;
    bool m_streaming = false;
    std::size_t m_streamPosition = 0;
};

} // namespace sim
