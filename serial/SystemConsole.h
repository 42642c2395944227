#pragma once

#include <QString>
#include <QStringList>

// The devices the kernel writes its console to, as listed in consolesFile (one a line,
// the name first: "ttyS0 -W- (EC p a) 4:64"): their real paths. A program that merely
// looks around for modules leaves these alone: on many machines, virtual ones above all,
// the first serial port is the console. Empty where there is no such list.
QStringList ConsoleDevices(const QString& consolesFile = QStringLiteral("/proc/consoles"));
