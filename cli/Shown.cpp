/*
 * Escapes control characters so that input can be echoed in messages; every other character passes
 * through unchanged.
 */
#include "cli/Shown.h"

QString Shown(const QString& input)
{
    QString shown;
    shown.reserve(input.size());
    for (const QChar c : input) {
        if (c.category() != QChar::Other_Control) {
            shown += c;
            continue;
        }
        switch (c.unicode()) {
        case u'\t': shown += QLatin1String("\\t"); break;
        case u'\n': shown += QLatin1String("\\n"); break;
        case u'\r': shown += QLatin1String("\\r"); break;
        // Any other control character becomes \x and two lowercase hex digits; for example, U+001B
        // gives \x1b.
        default: shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        }
    }
    return shown;
}
