#pragma once

#include "cli/Language.h"

#include <QString>

// Arguments or a plan file the program cannot act on. Thrown before any port is touched;
// the text, in the user's language, says what is wrong and what is allowed.
struct UsageError {
    QString text;
};

// Throws a UsageError that says where the problem lies ("--band", "plan.csv, line 3"), when
// that is known, then what it is.
[[noreturn]] inline void FailAt(const QString& where, const QString& text, const Language& language)
{
    throw UsageError{where.isEmpty() ? text : where + language.pick("：", ": ") + text};
}
