#pragma once

#include "texts/Language.h"

#include <QString>
#include <QStringView>

#include <atomic>
#include <functional>

// The text of a plan, from a file or from standard input ("-"), handed to take a piece at a
// time as it comes, decoded from UTF-8, so that the reader can stop at its first error.
// Reading is bounded, and it never waits for ever: a FIFO that nobody writes to is waited
// on only until the program is interrupted. Throws a UsageError: EX_NOINPUT when the input
// cannot be opened or read (or reading was interrupted), EX_USAGE when it is larger than
// kPlanMaxBytes.
void ReadPlanInput(const QString& path, const QString& shownName, Language language,
                   const std::atomic<bool>& interrupted, const std::function<void(QStringView)>& take);

// More than any bench needs, and little enough to read at once.
constexpr qint64 kPlanMaxBytes = 1024 * 1024;
