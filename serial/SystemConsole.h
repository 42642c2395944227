#pragma once

#include "serial/PortLocation.h"

#include <QString>
#include <QStringList>

// The devices the kernel writes its console to, as listed in consolesFile (one a line,
// the name first: "ttyS0 -W- (EC p a) 4:64"): their real paths. A program that merely
// looks around for modules leaves these alone: on many machines, virtual ones above all,
// the first serial port is the console. Empty where there is no such list.
QStringList ConsoleDevices(const QString& consolesFile = QStringLiteral("/proc/consoles"));

// Whether the location leads to one of the consoles only by the fixed table's guess. The
// user names a console through a link in the ports folder or by its path; a guess of the
// program's own is never opened, so that nothing goes to the kernel's console by chance.
bool IsConsoleByGuess(const PortLocation& location, const QString& consolesFile = QStringLiteral("/proc/consoles"));
