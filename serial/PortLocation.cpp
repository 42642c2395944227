#include "serial/PortLocation.h"

#include <QDir>
#include <QFileInfo>

namespace {

// 1 to 12 for a listed name, else 0.
int ListedPortNumber(const QString& name)
{
    for (int number = 1; number <= kListedPortCount; ++number) {
        if (name == ListedPortName(number))
            return number;
    }
    return 0;
}

QString FixedDevicePath(int number)
{
    static const char* const kFamilies[] = {"/dev/ttyS", "/dev/ttyUSB", "/dev/ttyACM"};
    const int index = number - 1;
    return QLatin1String(kFamilies[index / 4]) + QString::number(index % 4);
}

} // namespace

QString ListedPortName(int number)
{
    return QStringLiteral("COM%1").arg(number);
}

bool IsListedPortName(const QString& name)
{
    return ListedPortNumber(name) != 0;
}

QString ListedPortNameLike(const QString& text)
{
    const QString upper = text.toUpper();
    return IsListedPortName(upper) ? upper : QString();
}

QString PortLocation::shownDevice() const
{
    if (exists())
        return device;
    return isLink() ? linkTarget : path;
}

QString PortsFolder()
{
    QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (configHome.isEmpty())
        configHome = QDir::homePath() + QLatin1String("/.config");
    return configHome + QLatin1String("/Tavrin_Config/ports");
}

PortLocation LocatePort(const QString& nameOrPath)
{
    PortLocation location{.name = nameOrPath, .path = nameOrPath};
#ifdef Q_OS_WIN
    location.device = nameOrPath;
#else
    if (const int number = ListedPortNumber(nameOrPath)) {
        const QString entry = PortsFolder() + QLatin1Char('/') + nameOrPath;
        const QFileInfo entryInfo(entry);
        location.path = entryInfo.isSymLink() || entryInfo.exists() ? entry : FixedDevicePath(number);
    }
    const QFileInfo info(location.path);
    if (info.isSymLink())
        location.linkTarget = info.symLinkTarget();
    location.device = info.canonicalFilePath();
#endif
    return location;
}
