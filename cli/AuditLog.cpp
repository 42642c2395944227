/*
 * Turns each PortResult into one JSON line holding the module's configuration before and after the
 * operation, appended to a file opened in append mode. Each line is written and flushed on its
 * own, and append reports whether both steps succeeded.
 */
#include "cli/AuditLog.h"

#include "cli/JsonOutput.h"
#include "config/HexCodec.h"

#include <QDateTime>

namespace {

// A known configuration becomes its hex text, an unknown one JSON null.
QJsonValue ConfigText(const std::optional<ModuleConfig>& config)
{
    return config ? QJsonValue(QString::fromStdString(BytesToHex(*config))) : QJsonValue();
}

// The empty fallback is reached only for a value outside the three cases.
const char* OperationName(Operation operation)
{
    switch (operation) {
    case Operation::Read: return "read";
    case Operation::Write: return "write";
    case Operation::DryRun: return "dry-run";
    }
    return "";
}

} // namespace

bool AuditLog::open(const QString& path)
{
    m_file.setFileName(path);
    // Append mode keeps whatever the file already holds.
    return m_file.open(QIODevice::WriteOnly | QIODevice::Append);
}

bool AuditLog::append(const PortResult& result)
{
    // Only a write changes the module; what it holds after a failed write is not known.
    const std::optional<ModuleConfig> before = result.operation == Operation::Read ? result.config : result.before;
    // For read and dry-run nothing was written, so after equals before, and a dry-run logs the
    // same text twice.
    std::optional<ModuleConfig> after = before;
    if (result.operation == Operation::Write)
        after = result.ok() ? result.config : std::nullopt;
    const QJsonObject entry{
        {"time", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)},
        {"port", result.port},
        {"device", result.device},
        {"operation", QLatin1String(OperationName(result.operation))},
        {"before", ConfigText(before)},
        {"after", ConfigText(after)},
        {"result", QLatin1String(OutcomeCode(result.outcome))},
    };
    const QByteArray line = JsonLine(entry);
    // The line counts only when all its bytes were written and the flush succeeded.
    return m_file.write(line) == line.size() && m_file.flush();
}
