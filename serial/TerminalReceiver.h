#pragma once

#include "ByteLink.h"

#include <QByteArray>

#include <chrono>
#include <optional>

// The receive side of the test terminal, one timer tick at a time.
class TerminalReceiver {
public:
    // A tick starts no read after this long, so that a module that never stops sending
    // cannot hold the window: with a read waiting at most 100 ms, the drain ends within a
    // quarter second. What is still coming waits in the port for the next tick.
    static constexpr std::chrono::milliseconds kDrainBound{150};

    // holdBackUtf8: the bytes are shown as UTF-8, so a character split across two
    // ticks is kept back until it is whole.
    explicit TerminalReceiver(bool holdBackUtf8) : m_holdBackUtf8(holdBackUtf8) {}

    // Reads what has arrived, up to an empty read or the bound, and returns the chunk to
    // show: bytes kept back last tick lead it, an incomplete trailing character is kept back,
    // and so is a trailing CR when the bound cut the tick short.
    QByteArray drain(ByteLink& link);

private:
    bool m_holdBackUtf8;
    QByteArray m_heldBack;
};

// Bytes of an unfinished UTF-8 sequence at the end of data (0 to 3).
int IncompleteUtf8Tail(const QByteArray& data);

// The receive box's new text (its bytes, line breaks as CR LF) after a tick brought
// chunk: a box longer than 500 bytes starts over, the stamp goes before the chunk, and
// the text ends at the first 0x00. Nothing when the chunk shows nothing.
std::optional<QByteArray> ComposeReceiveText(const QByteArray& boxText, const QByteArray& chunk, const QByteArray& stamp);

// "<--HH:MM:SS-->" and CR LF, in local time.
QByteArray TimeStamp();
