/*
 * Maps a listed port name straight to a device path, without building a PortLocation. It uses the
 * ports-folder entry when one is present and the fixed table otherwise; on Windows the name itself
 * is the device.
 */
#include "serial/PortNameMap.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr int kPortCount = 12;

QString FixedDevicePath(const QString& listedName)
{
    bool ok = false;
    // Only an upper-case "COM" prefix is accepted. "com3" gives an empty path; "COM05" parses as
    // 5.
    const int number = listedName.startsWith(QLatin1String("COM")) ? listedName.mid(3).toInt(&ok) : 0;
    if (!ok || number < 1 || number > kPortCount)
        return QString();
    static const char* const kFamilies[] = {"/dev/ttyS", "/dev/ttyUSB", "/dev/ttyACM"};
    const int index = number - 1;
    return QLatin1String(kFamilies[index / 4]) + QString::number(index % 4);
}

} // namespace

QString PortsFolder()
{
    QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (configHome.isEmpty())
        configHome = QDir::homePath() + QLatin1String("/.config");
    return configHome + QLatin1String("/Tavrin_Config/ports");
}

QString DevicePathFor(const QString& listedName)
{
#ifdef Q_OS_WIN
    return listedName;
#else
    const QString link = PortsFolder() + QLatin1Char('/') + listedName;
    const QFileInfo entry(link);
    // A dangling link also wins, so the table is never consulted for it.
    if (entry.isSymLink() || entry.exists())
        return link;
    return FixedDevicePath(listedName);
#endif
}
