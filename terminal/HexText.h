#pragma once

#include <QByteArray>
#include <QString>

#include <variant>

// Bytes as upper-case hex pairs separated by spaces: "41 00 FF". Empty for no bytes.
QByteArray HexPairs(const QByteArray& bytes);

// A send text that is not hex: its first character that breaks the pairs, and where it
// stands (1 for the first character; a line break counts one).
struct HexRefusal {
    QString character;
    qsizetype position;

    bool operator==(const HexRefusal&) const = default;
};

// A send text read as hex byte pairs. Blanks and line breaks may stand between pairs, and
// each pair may have a 0x prefix: "41 42", "4142", "0x41 0X42". A digit left alone, or any
// other character, refuses the whole text.
std::variant<QByteArray, HexRefusal> ParseHexSend(const QString& text);
