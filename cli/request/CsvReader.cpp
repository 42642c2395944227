#include "cli/request/CsvReader.h"

#include "cli/Shown.h"
#include "cli/UsageError.h"

#include <utility>

CsvReader::CsvReader(const QString& fileName, const Language& language, RecordTaker take)
    : m_fileName(fileName)
    , m_language(language)
    , m_take(std::move(take))
{
}

void CsvReader::read(QStringView text)
{
    for (const QChar c : text) {
        if (!std::exchange(m_started, true) && c == QChar(0xFEFF))
            continue;
        if (std::exchange(m_quoteEndsOrDoubles, false)) {
            if (c == u'"') {
                m_cell += c;
                continue;
            }
            m_inQuotes = false;
        }
        if (c == u'\n' || c == u'\r') {
            if (m_inQuotes)
                fail(m_language.pick("引号中的单元格越过了行尾（引号没有闭合？）；没有值含有换行",
                                     "a quoted cell runs past the end of its line (is a quote never closed?); no "
                                     "value holds a line break"));
            if (c == u'\n') {
                endRecord();
                ++m_line;
                m_recordLine = m_line;
            }
            continue;
        }
        if (c.category() == QChar::Other_Control)
            FailAt(FileLineColumn(m_fileName, m_line, m_cells.size() + 1, m_language),
                   m_language.pick("单元格中有控制字符 %1", "control character %1 in a cell").arg(Shown(c)),
                   m_language);
        if (m_inQuotes) {
            if (c == u'"')
                m_quoteEndsOrDoubles = true;
            else
                m_cell += c;
        } else if (c == u',') {
            endCell();
        } else if (c == u'"') {
            if (m_quoted || !m_cell.trimmed().isEmpty())
                fail(m_language.pick("引号只能包住整个单元格", "a quote may only enclose a whole cell"));
            m_cell.clear();
            m_inQuotes = m_quoted = true;
        } else if (!m_quoted) {
            m_cell += c;
        } else if (!c.isSpace()) {
            fail(m_language.pick("右引号后还有文字", "text after a closing quote"));
        }
    }
}

void CsvReader::finish()
{
    if (std::exchange(m_quoteEndsOrDoubles, false))
        m_inQuotes = false;
    if (m_inQuotes)
        fail(m_language.pick("引号没有闭合", "a quote is never closed"));
    endRecord();
}

void CsvReader::endCell()
{
    m_cells << (m_quoted ? m_cell : m_cell.trimmed());
    m_cell.clear();
    m_quoted = false;
}

void CsvReader::endRecord()
{
    endCell();
    if (m_cells.size() > 1 || !m_cells.front().isEmpty())
        m_take({m_recordLine, m_cells});
    m_cells.clear();
}

void CsvReader::fail(const QString& text) const
{
    FailAt(FileLine(m_fileName, m_line, m_language), text, m_language);
}

QString FileLine(const QString& fileName, int line, const Language& language)
{
    return language.pick("%1 第 %2 行", "%1, line %2").arg(fileName).arg(line);
}

QString FileLineColumn(const QString& fileName, int line, qsizetype column, const Language& language)
{
    return language.pick("%1，第 %2 列", "%1, column %2").arg(FileLine(fileName, line, language)).arg(column);
}
