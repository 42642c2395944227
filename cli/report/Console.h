#pragma once

#include <QByteArray>
#include <QString>

// Standard output carries the results, and nothing else, for scripts; standard error the
// rest. Both get UTF-8 and are flushed at once, so that lines of the two never mix and a
// result is out as soon as it is printed.

// False when the bytes could not all be written; the first such failure is kept.
bool PrintOut(const QByteArray& bytes);
bool PrintOut(const QString& text);
// The system's words for the first failure to write standard output; empty while there was none.
QString OutputFailure();

// Nowhere is left to tell of a failure here: it goes unremarked.
void PrintError(const QString& text);
