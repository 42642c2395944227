#pragma once

#include "texts/Language.h"

#include <QHash>
#include <QString>

// A port as the user names it: one of COM1 to COM12 in any letter case, given back as the
// program lists it ("com3" is "COM3"), or a device path under /dev ("/dev/ttyUSB0", a link
// under /dev/serial/by-id/), or a port on the network, rfc2217://HOST:PORT, given back in
// its one written form. Throws a UsageError for anything else: a name from the command
// line or a plan file never leads the program outside the device folder.
QString PortArgument(const QString& text, const QString& where, Language language);

// The ports of a run, taken one by one as they are given: two that lead to one device are
// refused as soon as the second comes.
class DistinctPorts {
public:
    // Throws a UsageError when the port, as given, leads to the device of a port added
    // before; the message names both as given ("com1" and "COM1"). where says where it was
    // given ("plan.csv, line 3"), empty for the command line.
    void add(const QString& port, const QString& where, Language language);

private:
    struct Given {
        QString port;
        QString where;
    };
    QHash<QString, Given> m_byDevice;
};
