#pragma once

#include "cli/Arguments.h"
#include "cli/AuditLog.h"

#include <atomic>

// The commands that touch ports. Each prints its results, a port's as soon as that port is
// done, and gives the exit status (sysexits.h for what is not a port's own failure).

// Opens the log the request names, if any; false, having said why, when it cannot.
bool OpenLog(AuditLog& log, const Request& request, const Language& language);

// ports: the ports named, or COM1 to COM12, their devices and states.
int ListPorts(const Request& request);
// read and write: every port of the request at once, each logged as it finishes.
int RunTasks(const Request& request, const std::atomic<bool>& interrupted);
// scan: a read on every port named, or else on every listed port that leads to a device but
// the system console, at once; shows the ports where a module answered. 0 when one did, 1
// when none did, 2 when the log failed.
int Scan(const Request& request, const std::atomic<bool>& interrupted);
