#pragma once

#include <QString>

// Columns as a terminal shows a text: a wide (East Asian) character takes two, a combining
// mark none, any other character one.
int DisplayWidth(const QString& text);

// The text, then blanks up to the column given, and at least one.
QString PaddedTo(const QString& text, int columns);
