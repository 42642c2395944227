#include "cli/report/AuditLog.h"

#include "cli/report/JsonOutput.h"
#include "config/HexCodec.h"
#include "texts/CommandLineTexts.h"

#include <QDateTime>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QJsonValue ConfigText(const std::optional<ModuleConfig>& config)
{
    return config ? QJsonValue(QString::fromStdString(BytesToHex(*config))) : QJsonValue();
}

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

AuditLog::~AuditLog()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool AuditLog::open(const QString& path)
{
    const QByteArray file = QFile::encodeName(path);
    // Without O_NONBLOCK, opening a FIFO would wait for a reader, perhaps for ever; with
    // it, such an open fails at once (ENXIO). Writes then wait as usual.
    m_fd = ::open(file.constData(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (m_fd < 0) {
        m_error = errno;
        struct stat status {};
        m_noReader = m_error == ENXIO && ::stat(file.constData(), &status) == 0 && S_ISFIFO(status.st_mode);
        return false;
    }
    ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) & ~O_NONBLOCK);
    return true;
}

bool AuditLog::append(const PortResult& result)
{
    // Only a write command changes the module; what it holds after one that failed is not
    // known. A write refused or cut short before its command went out left it as it was.
    const std::optional<ModuleConfig> before = result.operation == Operation::Read ? result.config : result.before;
    std::optional<ModuleConfig> after = before;
    if (result.operation == Operation::Write && result.writeSent)
        after = result.ok() ? result.config : std::nullopt;
    return append(QJsonObject{
        {"port", result.port},
        {"device", result.device},
        {"operation", QLatin1String(OperationName(result.operation))},
        {"before", ConfigText(before)},
        {"after", ConfigText(after)},
        {"result", QLatin1String(OutcomeCode(result.outcome))},
    });
}

bool AuditLog::append(const QJsonObject& record)
{
    QJsonObject entry = record;
    entry.insert(QLatin1String("time"), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
    const QByteArray line = JsonLine(entry);
    ssize_t written = -1;
    do
        written = ::write(m_fd, line.constData(), static_cast<std::size_t>(line.size()));
    while (written < 0 && errno == EINTR);
    if (written == line.size())
        return true;
    // A part of the line means the file system is full.
    m_error = written < 0 ? errno : ENOSPC;
    return false;
}

QString AuditLog::errorText(Language language) const
{
    if (m_noReader)
        return kFifoWithoutReader.in(language);
    return qt_error_string(m_error);
}
