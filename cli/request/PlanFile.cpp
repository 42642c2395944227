/*
 * Reads a plan file as CSV into port tasks, checking each record as soon as CsvReader hands it
 * over. The first record is the header: its column names, checked once, fix how every later row's
 * cells are read. Each row becomes one task with its port and the values to write, and
 * ReadPlanInput feeds the text in pieces until finish flushes the last record.
 */
#include "cli/request/PlanFile.h"

#include "cli/Shown.h"
#include "cli/UsageError.h"
#include "cli/request/CsvReader.h"
#include "cli/request/PlanInput.h"
#include "cli/request/PortArgument.h"
#include "texts/CommandLineTexts.h"

namespace {

const QString kPortColumn = QStringLiteral("port");

QStringList CheckedHeader(const CsvRecord& header, const QString& file, Language language)
{
    const QStringList allowed = QStringList{kPortColumn} + ConfigEdit::optionNames();
    QStringList columns;
    for (const QString& cell : header.cells) {
        // Column names are matched without regard to case, so "Port" counts as port.
        const QString column = cell.toLower();
        const QString where = FileLineColumn(file, header.line, columns.size() + 1, language);
        if (!allowed.contains(column))
            FailAt(where, kUnknownColumn.in(language).arg(Shown(cell), allowed.join(QLatin1String(", "))), language);
        if (columns.contains(column))
            FailAt(where, kColumnTwice.in(language).arg(Shown(cell)), language);
        columns << column;
    }
    if (!columns.contains(kPortColumn))
        FailAt(FileLine(file, header.line, language), kNoPortColumn.in(language), language);
    return columns;
}

PortTask RowTask(const CsvRecord& row, const QStringList& columns, const QString& file, Language language)
{
    const QString line = FileLine(file, row.line, language);
    // Every row must have exactly as many cells as the header.
    if (row.cells.size() != columns.size())
        FailAt(line, kCellCountDiffers.in(language).arg(row.cells.size()).arg(columns.size()), language);
    PortTask task;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const QString where = kFileLineNamedColumn.in(language).arg(line, columns[i]);
        const QString& value = row.cells[i];
        if (columns[i] != kPortColumn) {
            // An empty cell leaves that field out of the row's edit.
            if (!value.isEmpty())
                task.edit.set(columns[i], value, where, language);
        } else if (value.isEmpty()) {
            FailAt(where, kNoPortInRow.in(language), language);
        } else {
            task.port = PortArgument(value, where, language);
        }
    }
    // Checked only after all cells are set, so it sees the row's fields together.
    task.edit.check(line, language);
    // A row with a port but no value would write nothing, so it is refused.
    if (task.edit.isEmpty())
        FailAt(line, kNoValueToWrite.in(language), language);
    return task;
}

} // namespace

std::vector<PortTask> ReadPlan(const QString& path, Language language, const std::atomic<bool>& interrupted)
{
    // "-" reads standard input and is named so in messages.
    const QString file = path == QLatin1String("-") ? kStandardInput.in(language) : Shown(path);
    QStringList columns;
    std::vector<PortTask> tasks;
    DistinctPorts ports;
    // Each row is checked as soon as it is whole.
    CsvReader csv(file, language, [&](const CsvRecord& record) {
        // The first record is always the header: CsvReader hands over no record that is a lone
        // empty cell, and CheckedHeader demands a port column, so columns is never empty after it.
        if (columns.isEmpty()) {
            columns = CheckedHeader(record, file, language);
            return;
        }
        // Checked before the push, so row number kPlanMaxRows plus one is the first refused.
        if (tasks.size() == kPlanMaxRows)
            FailAt(FileLine(file, record.line, language), kTooManyRows.in(language).arg(kPlanMaxRows), language);
        tasks.push_back(RowTask(record, columns, file, language));
        // The port cell is found at the header's port column, since columns may come in any order.
        ports.add(record.cells[columns.indexOf(kPortColumn)], FileLine(file, record.line, language), language);
    });
    ReadPlanInput(path, file, language, interrupted, [&csv](QStringView text) { csv.read(text); });
    // A last row without a line break reaches the taker only here.
    csv.finish();
    // A file with only a header, or an empty one, gives no tasks and is refused.
    if (tasks.empty())
        FailAt(file, kPlanNeedsRows.in(language), language);
    return tasks;
}
