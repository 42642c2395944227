#pragma once

#include "cli/Language.h"

#include <QStringList>

#include <vector>

struct CsvRecord {
    int line; // where the record starts, counted from 1
    QStringList cells;
};

// Reads comma-separated values. A cell in double quotes may hold commas, line breaks and
// doubled quotes (""); blanks around a cell outside quotes are dropped. Blank lines and a
// byte-order mark at the start are skipped. Throws a UsageError, naming the line, for a
// quote that is never closed or stray text around a quoted cell.
std::vector<CsvRecord> ReadCsv(const QString& text, const QString& fileName, const Language& language);

// "plan.csv, line 3": where a message says a problem lies.
QString FileLine(const QString& fileName, int line, const Language& language);
