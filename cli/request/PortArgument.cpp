/*
 * PortArgument tries three forms in turn, a listed name, a path under /dev and a network address,
 * and throws for anything else. DistinctPorts::add resolves each port to the device it leads to
 * and keeps the first port given for each device in a hash, so a later one that matches is
 * refused.
 */
#include "cli/request/PortArgument.h"

#include "cli/Shown.h"
#include "cli/UsageError.h"
#include "serial/NetworkAddress.h"
#include "serial/PortLocation.h"
#include "texts/CommandLineTexts.h"

#include <QDir>

QString PortArgument(const QString& text, const QString& where, Language language)
{
    const QString listed = ListedPortNameLike(text);
    if (!listed.isEmpty())
        return listed;
    // Checked after cleaning, so "/dev/../tmp/x" becomes "/tmp/x" and is not taken as a device
    // path.
    if (QDir::cleanPath(text).startsWith(QLatin1String("/dev/")))
        return text;
    if (const std::optional<NetworkAddress> address = ParseNetworkAddress(text))
        return address->url();
    FailAt(where, kNotAPort.in(language).arg(Shown(text)), language);
}

void DistinctPorts::add(const QString& port, const QString& where, Language language)
{
    // Keyed by the resolved device, so "com1" and "COM1" land on one key.
    const QString device = LocatePort(PortArgument(port, where, language)).shownDevice();
    const auto earlier = m_byDevice.constFind(device);
    if (earlier != m_byDevice.cend()) {
        const QString other = earlier->where.isEmpty()
            ? Shown(earlier->port)
            : QStringLiteral("%1 (%2)").arg(Shown(earlier->port), earlier->where);
        FailAt(where, kSameDevice.in(language).arg(Shown(port), other, Shown(device)), language);
    }
    m_byDevice.insert(device, {port, where});
}
