/*
 * Turns a port name the user gives into the form the program opens. Through DistinctPorts, it
 * refuses a second name for a device already given. PortArgument tries three forms in turn and
 * throws when none fits. add runs each name through PortArgument before locating its device.
 */
#include "cli/PortArgument.h"

#include "cli/Shown.h"
#include "cli/UsageError.h"
#include "serial/NetworkAddress.h"
#include "serial/PortLocation.h"

#include <QDir>

QString PortArgument(const QString& text, const QString& where, const Language& language)
{
    // A listed name is tried first, so "com3" comes back as the program lists it and is never
    // taken as a path.
    const QString listed = ListedPortNameLike(text);
    if (!listed.isEmpty())
        return listed;
    // cleanPath folds ".." segments before the prefix test, so "/dev/../etc/x" becomes "/etc/x"
    // and is refused. Text that passes is returned as given, not cleaned.
    if (QDir::cleanPath(text).startsWith(QLatin1String("/dev/")))
        return text;
    if (const std::optional<NetworkAddress> address = ParseNetworkAddress(text))
        return address->url();
    FailAt(where,
           language
               .pick("“%1”不是串口；可用：COM1 到 COM12，/dev 下的设备路径（如 /dev/ttyUSB0），"
                     "或网络串口 rfc2217://主机:端口（IPv6 地址放在方括号中）",
                     "“%1” is not a port; allowed: COM1 to COM12, a device path under /dev (such as /dev/ttyUSB0), "
                     "or a port on the network, rfc2217://HOST:PORT (an IPv6 address in brackets)")
               .arg(Shown(text)),
           language);
}

void DistinctPorts::add(const QString& port, const QString& where, const Language& language)
{
    // Devices are keyed by the shown device path from LocatePort, so two spellings that lead to
    // one device collide. The first one stays in the map with its where, for the message about the
    // second.
    const QString device = LocatePort(PortArgument(port, where, language)).shownDevice();
    const auto earlier = m_byDevice.constFind(device);
    if (earlier != m_byDevice.cend()) {
        const QString other = earlier->where.isEmpty()
            ? Shown(earlier->port)
            : QStringLiteral("%1 (%2)").arg(Shown(earlier->port), earlier->where);
        FailAt(where,
               language
                   .pick("%1 与 %2 是同一个设备 %3；每个设备只能给一次",
                         "%1 is the same device as %2: %3; give each device once")
                   .arg(Shown(port), other, Shown(device)),
               language);
    }
    m_byDevice.insert(device, {port, where});
}
