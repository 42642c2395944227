#pragma once

#include <QByteArray>
#include <QString>

// The encodings the test terminal sends and shows text in: the system's own (UTF-8 on
// Linux), or GB18030, the code page of a Chinese Windows system at the far end.
enum class TextEncoding { System, Gb18030 };

QByteArray Encoded(const QString& text, TextEncoding encoding);
// Bytes that are no character of the encoding show as U+FFFD.
QString Decoded(const QByteArray& bytes, TextEncoding encoding);

// How the bytes of an encoding are cut into characters, so that one split between two
// showings can be kept back until it is whole. None: every byte stands alone.
enum class CharacterSplit { None, Utf8, Gb18030 };
CharacterSplit SplitOf(TextEncoding encoding);

// Bytes of an unfinished character at the end of data.
int IncompleteTail(const QByteArray& data, CharacterSplit split);
