/*
 * Parses comma-separated text as a state machine fed in pieces. All parsing state lives in
 * members, so a cell, a quote or a doubled quote may span two calls to read. endCell closes a cell
 * and endRecord hands each finished record to the taker; finish must come once, after the last
 * read, to close the final record.
 */
#include "cli/request/CsvReader.h"

#include "cli/Shown.h"
#include "cli/UsageError.h"
#include "texts/CommandLineTexts.h"

#include <utility>

CsvReader::CsvReader(const QString& fileName, Language language, RecordTaker take)
    : m_fileName(fileName)
    , m_language(language)
    , m_take(std::move(take))
{
}

void CsvReader::read(QStringView text)
{
    for (const QChar c : text) {
        // Only the first character of the whole input, across all reads, may be a skipped
        // byte-order mark.
        if (!std::exchange(m_started, true) && c == QChar(0xFEFF))
            continue;
        // The quote before decides now: a second quote adds one literal quote ("a""b" gives a"b);
        // anything else closes the quotes and is then handled as outside them.
        if (std::exchange(m_quoteEndsOrDoubles, false)) {
            if (c == u'"') {
                m_cell += c;
                continue;
            }
            m_inQuotes = false;
        }
        // A carriage return outside quotes is dropped, so CRLF ends a record once; only a line
        // feed ends one.
        if (c == u'\n' || c == u'\r') {
            if (m_inQuotes)
                fail(kQuoteRunsPastLine.in(m_language));
            if (c == u'\n') {
                endRecord();
                ++m_line;
                // The next record starts on the new line.
                m_recordLine = m_line;
            }
            continue;
        }
        // The column is the number of finished cells plus one.
        if (c.category() == QChar::Other_Control)
            FailAt(FileLineColumn(m_fileName, m_line, m_cells.size() + 1, m_language),
                   kControlCharacterInCell.in(m_language).arg(Shown(c)), m_language);
        if (m_inQuotes) {
            if (c == u'"')
                m_quoteEndsOrDoubles = true;
            else
                m_cell += c;
        } else if (c == u',') {
            endCell();
        } else if (c == u'"') {
            // A quote may open a cell only once, and only when everything before it in that cell
            // is blank.
            if (m_quoted || !m_cell.trimmed().isEmpty())
                fail(kQuoteEnclosesWholeCell.in(m_language));
            m_cell.clear();
            m_inQuotes = m_quoted = true;
        } else if (!m_quoted) {
            m_cell += c;
        } else if (!c.isSpace()) {
            fail(kTextAfterClosingQuote.in(m_language));
        }
    }
}

void CsvReader::finish()
{
    // A quote as the last character closes the cell.
    if (std::exchange(m_quoteEndsOrDoubles, false))
        m_inQuotes = false;
    if (m_inQuotes)
        fail(kQuoteNeverClosed.in(m_language));
    endRecord();
}

void CsvReader::endCell()
{
    // Quoted cells keep their blanks.
    m_cells << (m_quoted ? m_cell : m_cell.trimmed());
    m_cell.clear();
    m_quoted = false;
}

void CsvReader::endRecord()
{
    endCell();
    // A lone empty cell is a blank line and is skipped; a line of just "," gives two empty cells
    // and is handed over.
    if (m_cells.size() > 1 || !m_cells.front().isEmpty())
        m_take({m_recordLine, m_cells});
    m_cells.clear();
}

void CsvReader::fail(const QString& text) const
{
    FailAt(FileLine(m_fileName, m_line, m_language), text, m_language);
}

QString FileLine(const QString& fileName, int line, Language language)
{
    return kFileLine.in(language).arg(fileName).arg(line);
}

QString FileLineColumn(const QString& fileName, int line, qsizetype column, Language language)
{
    return kFileLineColumn.in(language).arg(FileLine(fileName, line, language)).arg(column);
}
