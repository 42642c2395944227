// The plan file reader, on a file that holds the input.
//
// Besides not crashing: a plan that is taken has a task for every row, each naming a port
// of its own and something to write; and the comma-separated reader hands over the same
// records whether the text comes whole or in two pieces, as it does from a pipe.
#include "cli/UsageError.h"
#include "cli/request/CsvReader.h"
#include "cli/request/PlanFile.h"
#include "tests/fuzz/PropertyCheck.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <optional>
#include <set>

namespace {

constexpr Language kEnglish = Language::English;

struct CsvOutcome {
    std::vector<CsvRecord> records;
    std::optional<QString> error;

    bool operator==(const CsvOutcome& other) const
    {
        if (error != other.error || records.size() != other.records.size())
            return false;
        for (std::size_t i = 0; i < records.size(); ++i) {
            if (records[i].line != other.records[i].line || records[i].cells != other.records[i].cells)
                return false;
        }
        return true;
    }
};

CsvOutcome ReadCsv(QStringView first, QStringView second)
{
    CsvOutcome outcome;
    CsvReader reader(QStringLiteral("plan.csv"), kEnglish,
                     [&outcome](const CsvRecord& record) { outcome.records.push_back(record); });
    try {
        reader.read(first);
        reader.read(second);
        reader.finish();
    } catch (const UsageError& error) {
        outcome.error = error.text;
    }
    return outcome;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const QTemporaryDir folder;
    static const QString path = QDir(folder.path()).filePath(QStringLiteral("plan.csv"));
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    const QString text = QString::fromUtf8(bytes);
    const qsizetype split = size == 0 ? 0 : data[0] % (text.size() + 1);
    PROPERTY(ReadCsv(QStringView(text).left(split), QStringView(text).mid(split)) == ReadCsv(text, {}));

    QFile file(path);
    PROPERTY(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size());
    file.close();
    const std::atomic<bool> interrupted{false};
    try {
        const std::vector<PortTask> tasks = ReadPlan(path, kEnglish, interrupted);
        PROPERTY(!tasks.empty() && tasks.size() <= kPlanMaxRows);
        std::set<QString> ports;
        for (const PortTask& task : tasks) {
            PROPERTY(!task.port.isEmpty() && !task.edit.isEmpty());
            ports.insert(task.port);
        }
        PROPERTY(ports.size() == tasks.size());
    } catch (const UsageError& error) {
        PROPERTY(!error.text.isEmpty());
    }
    return 0;
}
