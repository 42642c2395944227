/*
 * Parses CSV in one pass, character by character: CsvParser tracks the current cell, the record's
 * cells, whether it is inside quotes and the line numbers, and ReadCsv builds a fresh parser for
 * each text. Errors go through FailAt, naming the file and line.
 */
#include "cli/CsvReader.h"

#include "cli/UsageError.h"

namespace {

class CsvParser {
public:
    CsvParser(const QString& fileName, const Language& language)
        : m_fileName(fileName)
        , m_language(language)
    {
    }

    std::vector<CsvRecord> parse(const QString& text)
    {
        const qsizetype start = text.startsWith(QChar(0xFEFF)) ? 1 : 0;
        for (qsizetype i = start; i < text.size(); ++i) {
            const QChar c = text[i];
            if (m_inQuotes) {
                if (c != u'"') {
                    m_cell += c;
                    // A line break inside quotes stays in the cell but still counts, so later
                    // records and errors name the right line.
                    m_line += c == u'\n' ? 1 : 0;
                } else if (i + 1 < text.size() && text[i + 1] == u'"') {
                    // A doubled quote inside quotes: keep one, skip the other.
                    m_cell += c;
                    ++i;
                } else {
                    m_inQuotes = false;
                }
            } else if (c == u',') {
                endCell();
            } else if (c == u'\n') {
                endRecord();
                ++m_line;
                m_recordLine = m_line;
            } else if (c == u'"') {
                // Blanks before an opening quote are dropped; a second quote after the closing
                // one, as in "a" "b", fails.
                if (m_quoted || !m_cell.trimmed().isEmpty())
                    fail(m_language.pick("引号只能包住整个单元格", "a quote may only enclose a whole cell"));
                m_cell.clear();
                m_inQuotes = m_quoted = true;
            } else if (c != u'\r') {
                if (!m_quoted)
                    m_cell += c;
                else if (!c.isSpace())
                    fail(m_language.pick("右引号后还有文字", "text after a closing quote"));
            }
        }
        if (m_inQuotes) {
            // An unclosed quote is told at the line its record began on.
            m_line = m_recordLine;
            fail(m_language.pick("引号没有闭合", "a quote is never closed"));
        }
        endRecord();
        return std::move(m_records);
    }

private:
    void endCell()
    {
        m_cells << (m_quoted ? m_cell : m_cell.trimmed());
        m_cell.clear();
        m_quoted = false;
    }

    void endRecord()
    {
        endCell();
        // A single empty cell is a blank line and is dropped; a line of commas alone is kept.
        if (m_cells.size() > 1 || !m_cells.front().isEmpty())
            m_records.push_back({m_recordLine, m_cells});
        m_cells.clear();
    }

    [[noreturn]] void fail(const QString& text) { FailAt(FileLine(m_fileName, m_line, m_language), text, m_language); }

    const QString m_fileName;
    const Language& m_language;
    std::vector<CsvRecord> m_records;
    QStringList m_cells;
    QString m_cell;
    bool m_inQuotes = false;
    bool m_quoted = false; // the cell being read was quoted
    int m_line = 1;
    int m_recordLine = 1;
};

} // namespace

std::vector<CsvRecord> ReadCsv(const QString& text, const QString& fileName, const Language& language)
{
    return CsvParser(fileName, language).parse(text);
}

QString FileLine(const QString& fileName, int line, const Language& language)
{
    return language.pick("%1 第 %2 行", "%1, line %2").arg(fileName).arg(line);
}
