#pragma once

#include "terminal/TerminalReceiver.h"
#include "terminal/TextEncoding.h"
#include "terminal/TrafficRecord.h"

#include <QByteArray>

#include <vector>

// The showings of received bytes since the receive box was last emptied, as places in the
// traffic record and their stamps: enough to show the box again, as text or as hex, from
// the bytes as they came.
class ReceiveShowings {
public:
    explicit ReceiveShowings(const TrafficRecord& traffic);

    // A showing of every byte received since the last one, under stamp (empty for none).
    void add(const QByteArray& stamp, TerminalReceiver::End end);
    // The box starts over with the next showing: what was shown so far is gone.
    void startOver();
    // The box is emptied now: everything received so far is gone.
    void clear();

    // Every byte received since the box was last emptied, as it came.
    QByteArray received() const;
    // What the text view shows of them: each showing's text under its stamp, as the
    // receive box shows it live.
    QByteArray asText(CharacterSplit split) const;
    // What the hex view shows of them: each showing's bytes, all of them, as hex pairs
    // under its stamp, in rows of 32 bytes.
    QByteArray asHex() const;

private:
    struct Showing {
        TrafficRecord::Mark from;
        TrafficRecord::Mark to;
        QByteArray stamp;
        TerminalReceiver::End end;
    };

    QByteArray receivedBetween(TrafficRecord::Mark from, TrafficRecord::Mark to) const;

    const TrafficRecord& m_traffic;
    TrafficRecord::Mark m_start;
    TrafficRecord::Mark m_lastEnd;
    std::vector<Showing> m_showings;
};
