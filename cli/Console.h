#pragma once

#include <QByteArray>
#include <QString>

#include <cstdio>

// Standard output carries the results, and nothing else, for scripts; standard error the
// rest. Both get UTF-8 and are flushed at once, so that lines of the two never mix.
inline void PrintOut(const QByteArray& bytes)
{
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}

inline void PrintOut(const QString& text)
{
    PrintOut(text.toUtf8());
}

inline void PrintError(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stderr);
    std::fflush(stderr);
}
