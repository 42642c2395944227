#pragma once

#include "cli/report/AuditLog.h"
#include "cli/request/Arguments.h"

#include <atomic>

// What runs each command of the table, and --version. Each prints its results, a port's as
// soon as that port is done, and gives the exit status (sysexits.h for what is not a port's
// own failure).

// Opens the log the request names, if any; false, having said why, when it cannot.
bool OpenLog(AuditLog& log, const Request& request, Language language);

// ports: the ports named, or COM1 to COM12, their devices and states.
int ListPorts(const Request& request, const std::atomic<bool>& interrupted);
// read and write: every port of the request at once, each logged as it finishes.
int ReadModules(const Request& request, const std::atomic<bool>& interrupted);
int WriteModules(const Request& request, const std::atomic<bool>& interrupted);
// scan: a read on every port named, or else on every listed port that leads to a device but
// the system console, at once; shows the ports where a module answered. 0 when one did, 1
// when none did, 2 when the log failed.
int Scan(const Request& request, const std::atomic<bool>& interrupted);
// help: the help of the command asked about, or of them all.
int ShowHelp(const Request& request, const std::atomic<bool>& interrupted);
// --version.
int ShowVersion(const Request& request, const std::atomic<bool>& interrupted);
