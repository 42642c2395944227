#pragma once

#include "cli/PortResult.h"

#include <QFile>

// The audit trail a production bench keeps: one JSON line per port and operation, appended
// to a file that is never truncated: time (UTC), port, device, operation, before, after
// (configuration texts, null when unknown) and result (an outcome code, or ok).
class AuditLog {
public:
    // Opens the file for appending, making it if need be; false when it cannot.
    bool open(const QString& path);
    // Appends one line and hands it to the system at once; false when that fails.
    bool append(const PortResult& result);
    QString errorText() const { return m_file.errorString(); }

private:
    QFile m_file;
};
