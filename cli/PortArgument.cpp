#include "cli/PortArgument.h"

#include "cli/UsageError.h"
#include "serial/PortLocation.h"

#include <QDir>

QString PortArgument(const QString& text, const QString& where, const Language& language)
{
    const QString listed = ListedPortNameLike(text);
    if (!listed.isEmpty())
        return listed;
    if (QDir::cleanPath(text).startsWith(QLatin1String("/dev/")))
        return text;
    FailAt(where,
           language
               .pick("“%1”不是串口；可用：COM1 到 COM12，或 /dev 下的设备路径（如 /dev/ttyUSB0）",
                     "“%1” is not a port; allowed: COM1 to COM12, or a device path under /dev (such as /dev/ttyUSB0)")
               .arg(text),
           language);
}

void CheckDistinctDevices(const QStringList& ports, const QStringList& wheres, const Language& language)
{
    QStringList devices;
    for (const QString& port : ports) {
        const QString device = LocatePort(PortArgument(port, wheres[devices.size()], language)).shownDevice();
        const qsizetype earlier = devices.indexOf(device);
        if (earlier >= 0) {
            const QString other = wheres[earlier].isEmpty()
                ? ports[earlier]
                : QStringLiteral("%1 (%2)").arg(ports[earlier], wheres[earlier]);
            FailAt(wheres[devices.size()],
                   language
                       .pick("%1 与 %2 是同一个设备 %3；每个设备只能给一次",
                             "%1 is the same device as %2: %3; give each device once")
                       .arg(port, other, device),
                   language);
        }
        devices << device;
    }
}
