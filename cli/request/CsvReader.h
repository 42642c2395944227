#pragma once

#include "texts/Language.h"

#include <QStringList>
#include <QStringView>

#include <functional>

struct CsvRecord {
    int line; // where the record starts, counted from 1
    QStringList cells;
};

// Reads comma-separated values as they come, a piece at a time, and hands over each record
// as soon as it is whole, so that a reader can stop at the first one it cannot take. A cell
// in double quotes may hold commas and doubled quotes (""); blanks around a cell outside
// quotes are dropped. Blank lines and a byte-order mark at the start are skipped. Throws a
// UsageError, naming the line, for a quote that is never closed, stray text around a
// quoted cell, or a control character in a cell (a line break within quotes too: no value
// holds one), which names the column as well.
class CsvReader {
public:
    using RecordTaker = std::function<void(const CsvRecord&)>;

    CsvReader(const QString& fileName, Language language, RecordTaker take);
    // The next piece of the text.
    void read(QStringView text);
    // The end of the text: the last record, if it has no line break after it.
    void finish();

private:
    void endCell();
    void endRecord();
    [[noreturn]] void fail(const QString& text) const;

    const QString m_fileName;
    const Language m_language;
    const RecordTaker m_take;
    QStringList m_cells;
    QString m_cell;
    bool m_started = false;
    bool m_inQuotes = false;
    bool m_quoted = false;             // the cell being read was quoted
    bool m_quoteEndsOrDoubles = false; // in quotes, a quote came: the next character tells which
    int m_line = 1;
    int m_recordLine = 1;
};

// "plan.csv, line 3": where a message says a problem lies.
QString FileLine(const QString& fileName, int line, Language language);
// "plan.csv, line 3, column 2".
QString FileLineColumn(const QString& fileName, int line, qsizetype column, Language language);
