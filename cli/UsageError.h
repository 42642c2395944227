#pragma once

#include "texts/CommandLineTexts.h"
#include "texts/Language.h"

#include <QString>

#include <sysexits.h>

// Arguments or a plan file the program cannot act on. Thrown before any port is touched;
// the text, in the user's language, says what is wrong and what is allowed.
struct UsageError {
    QString text;
    // EX_USAGE for what was given wrong; EX_NOINPUT for a plan that could not be read.
    int status = EX_USAGE;
};

// Throws a UsageError that says where the problem lies ("--band", "plan.csv, line 3"), when
// that is known, then what it is.
[[noreturn]] inline void FailAt(const QString& where, const QString& text, Language language, int status = EX_USAGE)
{
    throw UsageError{where.isEmpty() ? text : where + kWhereSeparator.in(language) + text, status};
}
