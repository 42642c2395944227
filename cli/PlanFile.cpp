/*
 * Turns a CSV plan into one PortTask per data row. ReadPlan reads the whole file as UTF-8 and
 * hands it to ReadCsv. It then checks the first record as the header with CheckedHeader, which
 * gives the lower-cased column list that RowTask uses to pair each later row's cells by position.
 * Each non-port cell goes through ConfigEdit::set and then the edit's check, the same route
 * command-line options take, and the port cell goes through PortArgument. Only after every row is
 * built are the ports compared for duplicate devices.
 */
#include "cli/PlanFile.h"

#include "cli/CsvReader.h"
#include "cli/PortArgument.h"
#include "cli/UsageError.h"

#include <QFile>

namespace {

const QString kPortColumn = QStringLiteral("port");

// Cells are lowered before comparison, so "Band" and "band" name one column. The returned list
// keeps header order, which RowTask relies on. The column number in messages is columns.size() +
// 1: each accepted cell is appended before the next is checked, which makes it the 1-based
// position of the current cell.
QStringList CheckedHeader(const CsvRecord& header, const QString& file, const Language& language)
{
    const QStringList allowed = QStringList{kPortColumn} + ConfigEdit::optionNames();
    QStringList columns;
    for (const QString& cell : header.cells) {
        const QString column = cell.toLower();
        const QString where = language.pick("%1，第 %2 列", "%1, column %2")
                                  .arg(FileLine(file, header.line, language))
                                  .arg(columns.size() + 1);
        if (!allowed.contains(column))
            FailAt(where,
                   language.pick("未知的列“%1”；可用：%2", "unknown column “%1”; allowed: %2")
                       .arg(cell, allowed.join(QLatin1String(", "))),
                   language);
        if (columns.contains(column))
            FailAt(where, language.pick("列“%1”出现了两次", "column “%1” is named twice").arg(cell), language);
        columns << column;
    }
    if (!columns.contains(kPortColumn))
        FailAt(FileLine(file, header.line, language),
               language.pick("表头没有 port 列", "the header has no port column"), language);
    return columns;
}

PortTask RowTask(const CsvRecord& row, const QStringList& columns, const QString& file, const Language& language)
{
    const QString line = FileLine(file, row.line, language);
    // A row must have exactly as many cells as the header. A short row is refused rather than
    // padded, so a field left as the module has it must still be written as an empty cell.
    if (row.cells.size() != columns.size())
        FailAt(line,
               language.pick("有 %1 个单元格，表头有 %2 列", "%1 cells, but the header names %2 columns")
                   .arg(row.cells.size())
                   .arg(columns.size()),
               language);
    PortTask task;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const QString where = language.pick("%1，%2 列", "%1, column %2").arg(line, columns[i]);
        const QString& value = row.cells[i];
        // An empty option cell is skipped and leaves that field as the module holds it. An empty
        // port cell is an error, since the row would have no port to go to.
        if (columns[i] != kPortColumn) {
            if (!value.isEmpty())
                task.edit.set(columns[i], value, where, language);
        } else if (value.isEmpty()) {
            FailAt(where, language.pick("没有串口", "no port"), language);
        } else {
            task.port = PortArgument(value, where, language);
        }
    }
    // The edit is checked whole only after every cell is set, because combinations such as band
    // without channel show only once all are known. A row holding nothing but a port passes check
    // and is then refused by isEmpty.
    task.edit.check(line, language);
    if (task.edit.isEmpty())
        FailAt(line, language.pick("没有要写入的值", "no value to write"), language);
    return task;
}

} // namespace

std::vector<PortTask> ReadPlan(const QString& path, const Language& language)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        FailAt(path, language.pick("无法读取：%1", "cannot be read: %1").arg(file.errorString()), language);
    const std::vector<CsvRecord> records = ReadCsv(QString::fromUtf8(file.readAll()), path, language);
    // One record is a header with no data row; zero means an empty file.
    if (records.size() < 2)
        FailAt(path, language.pick("计划需要一行表头和至少一行数据", "a plan needs a header row and at least one row"),
               language);

    const QStringList columns = CheckedHeader(records.front(), path, language);
    std::vector<PortTask> tasks;
    QStringList ports; // as the rows give them
    QStringList wheres;
    for (auto row = records.begin() + 1; row != records.end(); ++row) {
        tasks.push_back(RowTask(*row, columns, path, language));
        // The port cell is kept as written, not as PortArgument normalised it, so a
        // duplicate-device message quotes the row's own text.
        ports << row->cells[columns.indexOf(kPortColumn)];
        wheres << FileLine(path, row->line, language);
    }
    CheckDistinctDevices(ports, wheres, language);
    return tasks;
}
