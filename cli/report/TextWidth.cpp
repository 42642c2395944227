#include "cli/report/TextWidth.h"

#include <QList>

#include <algorithm>

namespace {

// The blocks of wide characters: Hangul Jamo, CJK radicals to Yi, Hangul syllables, CJK
// compatibility ideographs, vertical and compatibility forms, fullwidth forms, and the
// supplementary ideographic planes.
bool IsWide(char32_t c)
{
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF && c != 0x303F) || (c >= 0xAC00 && c <= 0xD7A3)
        || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE10 && c <= 0xFE19) || (c >= 0xFE30 && c <= 0xFE6F)
        || (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

} // namespace

int DisplayWidth(const QString& text)
{
    int width = 0;
    for (const char32_t c : text.toUcs4()) {
        if (QChar::category(c) == QChar::Mark_NonSpacing || QChar::category(c) == QChar::Mark_Enclosing)
            continue;
        width += IsWide(c) ? 2 : 1;
    }
    return width;
}

QString PaddedTo(const QString& text, int columns)
{
    return text + QString(std::max(1, columns - DisplayWidth(text)), QLatin1Char(' '));
}
