#pragma once

#include "terminal/TextEncoding.h"

#include <QByteArray>

#include <optional>

// What the test terminal shows of the bytes that come in, one showing at a time.
class TerminalReceiver {
public:
    // How the bytes of a showing ended: the tick's collection is over and more may come,
    // or the mode the bytes came in has ended and nothing more will follow them.
    enum class End { Tick, ModeEnded };

    // split: how the bytes shown are cut into characters, so that one split between two
    // showings is kept back until it is whole.
    explicit TerminalReceiver(CharacterSplit split)
        : m_split(split)
    {
    }

    // The bytes to show for what arrived since the last showing: bytes kept back last time
    // lead them, and they end at the first 0x00 (the rest is dropped). An unfinished
    // character at the end waits for the rest, unless nothing new arrived or the mode
    // ended. An LF right after a CR that has been shown is left out: the box shows a CR as
    // a line break already, and CR LF is one.
    QByteArray take(const QByteArray& arrived, End end);

private:
    CharacterSplit m_split;
    QByteArray m_heldBack;
    bool m_shownEndsWithCr = false;
};

// The receive box starts over when it holds more than this many bytes before a showing.
inline constexpr qsizetype kReceiveLimit = 500;

// The receive box's new text (its bytes, line breaks as CR LF) after a showing of shown:
// a box longer than 500 bytes starts over, and the stamp goes before the bytes. Nothing
// when there is nothing to show.
std::optional<QByteArray> ComposeReceiveText(const QByteArray& boxText, const QByteArray& shown,
                                             const QByteArray& stamp);

// "<--HH:MM:SS-->" and CR LF, in local time.
QByteArray TimeStamp();
