#pragma once

#include "texts/Language.h"

#include <QString>

// A text in both languages, each in UTF-8: the one form every text of the programs takes,
// alone or in a table. A text with %1, %2... is filled in with QString::arg.
struct Text {
    const char* chinese;
    const char* english;

    QString in(Language language) const { return QString::fromUtf8(language == Language::Chinese ? chinese : english); }
};
