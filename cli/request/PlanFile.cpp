#include "cli/request/PlanFile.h"

#include "cli/Shown.h"
#include "cli/UsageError.h"
#include "cli/request/CsvReader.h"
#include "cli/request/PlanInput.h"
#include "cli/request/PortArgument.h"

namespace {

const QString kPortColumn = QStringLiteral("port");

QStringList CheckedHeader(const CsvRecord& header, const QString& file, const Language& language)
{
    const QStringList allowed = QStringList{kPortColumn} + ConfigEdit::optionNames();
    QStringList columns;
    for (const QString& cell : header.cells) {
        const QString column = cell.toLower();
        const QString where = FileLineColumn(file, header.line, columns.size() + 1, language);
        if (!allowed.contains(column))
            FailAt(where,
                   language.pick("未知的列“%1”；可用：%2", "unknown column “%1”; allowed: %2")
                       .arg(Shown(cell), allowed.join(QLatin1String(", "))),
                   language);
        if (columns.contains(column))
            FailAt(where, language.pick("列“%1”出现了两次", "column “%1” is named twice").arg(Shown(cell)), language);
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
        if (columns[i] != kPortColumn) {
            if (!value.isEmpty())
                task.edit.set(columns[i], value, where, language);
        } else if (value.isEmpty()) {
            FailAt(where, language.pick("没有串口", "no port"), language);
        } else {
            task.port = PortArgument(value, where, language);
        }
    }
    task.edit.check(line, language);
    if (task.edit.isEmpty())
        FailAt(line, language.pick("没有要写入的值", "no value to write"), language);
    return task;
}

} // namespace

std::vector<PortTask> ReadPlan(const QString& path, const Language& language, const std::atomic<bool>& interrupted)
{
    const QString file = path == QLatin1String("-") ? language.pick("标准输入", "standard input") : Shown(path);
    QStringList columns;
    std::vector<PortTask> tasks;
    DistinctPorts ports;
    // Each row is checked as soon as it is whole.
    CsvReader csv(file, language, [&](const CsvRecord& record) {
        if (columns.isEmpty()) {
            columns = CheckedHeader(record, file, language);
            return;
        }
        if (tasks.size() == kPlanMaxRows)
            FailAt(FileLine(file, record.line, language),
                   language.pick("计划最多只能有 %1 行", "a plan may have at most %1 rows").arg(kPlanMaxRows),
                   language);
        tasks.push_back(RowTask(record, columns, file, language));
        ports.add(record.cells[columns.indexOf(kPortColumn)], FileLine(file, record.line, language), language);
    });
    ReadPlanInput(path, file, language, interrupted, [&csv](QStringView text) { csv.read(text); });
    csv.finish();
    if (tasks.empty())
        FailAt(file, language.pick("计划需要一行表头和至少一行数据", "a plan needs a header row and at least one row"),
               language);
    return tasks;
}
