#pragma once

#include "cli/Language.h"

#include <QString>
#include <QStringList>

// A port as the user names it: one of COM1 to COM12 in any letter case, given back as the
// program lists it ("com3" is "COM3"), or a device path under /dev ("/dev/ttyUSB0", a link
// under /dev/serial/by-id/). Throws a UsageError for anything else: a name from the command
// line or a plan file never leads the program outside the device folder.
QString PortArgument(const QString& text, const QString& where, const Language& language);

// Throws a UsageError when two of the ports lead to one device, naming both as given ("com1"
// and "COM1"); wheres say where each port was given.
void CheckDistinctDevices(const QStringList& ports, const QStringList& wheres, const Language& language);
