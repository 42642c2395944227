#pragma once

#include "cli/run/PortResult.h"
#include "texts/Language.h"

#include <QJsonObject>
#include <QString>

// The audit trail a production bench keeps: one JSON line per port and operation, appended
// to a file that is never truncated: time (UTC), port, device, operation, before, after
// (configuration texts, null when unknown) and result (an outcome code, or ok).
class AuditLog {
public:
    AuditLog() = default;
    ~AuditLog();
    AuditLog(const AuditLog&) = delete;
    AuditLog& operator=(const AuditLog&) = delete;

    // Opens the file for appending, making it if need be; false when it cannot. It never
    // waits: a FIFO that no program reads from is refused at once.
    bool open(const QString& path);
    // Appends one line with a single write, so that the line is whole in the file or not
    // there, and another program appending at the same time never splits it; the system
    // has it at once. False when that fails.
    bool append(const PortResult& result);
    // Appends another command's record the same way, with the time.
    bool append(const QJsonObject& record);
    // Why the last open or append failed.
    QString errorText(Language language) const;

private:
    int m_fd = -1;
    int m_error = 0;
    bool m_noReader = false; // the file is a FIFO that no program reads from
};
