/*
 * Turns a name or path into a PortLocation that says where it leads. Network names are checked
 * first. On systems other than Windows, a listed name then goes through its ports-folder entry or
 * the fixed table, and the resulting path is followed through every link to a real device. An
 * entry that is a link to a network name turns the location into a network one, with the raw link
 * target kept.
 */
#include "serial/PortLocation.h"

#include "serial/NetworkAddress.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace {

// 1 to 12 for a listed name, else 0.
int ListedPortNumber(const QString& name)
{
    // The comparison is exact, so "com3" gives 0; ListedPortNameLike upper-cases the text first.
    for (int number = 1; number <= kListedPortCount; ++number) {
        if (name == ListedPortName(number))
            return number;
    }
    return 0;
}

QString FixedDevicePath(int number)
{
    static const char* const kFamilies[] = {"/dev/ttyS", "/dev/ttyUSB", "/dev/ttyACM"};
    // Expects 1 to 12, as ListedPortNumber gives. For example, 6 gives index 5, family 1 and
    // suffix 1, which is /dev/ttyUSB1; 12 gives /dev/ttyACM3.
    const int index = number - 1;
    return QLatin1String(kFamilies[index / 4]) + QString::number(index % 4);
}

// A location on the network; its device is the URL in its one written form, none when
// the URL does not parse.
PortLocation NetworkLocation(const QString& name, const QString& path, const QString& linkTarget)
{
    // When there is a link target, the target is what gets parsed; otherwise the path is.
    const std::optional<NetworkAddress> address = ParseNetworkAddress(linkTarget.isEmpty() ? path : linkTarget);
    return {.kind = PortLocation::Kind::Network,
            .name = name,
            .path = path,
            .linkTarget = linkTarget,
            .device = address ? address->url() : QString()};
}

// Where a symbolic link points, as written: a URL is no path to resolve.
QString RawLinkTarget(const QString& link)
{
    std::error_code error;
    const std::filesystem::path target = std::filesystem::read_symlink(QFile::encodeName(link).toStdString(), error);
    // Any error, such as an entry that is missing or is not a link, yields an empty string.
    return error ? QString() : QFile::decodeName(QByteArray::fromStdString(target.string()));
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
    // An existing location shows its resolved device; a missing one shows what it pointed at.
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
    // Network names return here and never touch the file system.
    if (IsNetworkPortName(nameOrPath))
        return NetworkLocation(nameOrPath, nameOrPath, QString());
    PortLocation location{.name = nameOrPath, .path = nameOrPath};
#ifdef Q_OS_WIN
    location.device = nameOrPath;
#else
    // The number is nonzero only for an exact listed name.
    if (const int number = ListedPortNumber(nameOrPath)) {
        const QString entry = PortsFolder() + QLatin1Char('/') + nameOrPath;
        const QFileInfo entryInfo(entry);
        // A dangling link is still a symbolic link, so it counts as the user's entry and keeps the
        // path.
        location.fromFixedTable = !entryInfo.isSymLink() && !entryInfo.exists();
        location.path = location.fromFixedTable ? FixedDevicePath(number) : entry;
        // Checked even when the entry is missing; RawLinkTarget then gives an empty target.
        if (const QString target = RawLinkTarget(entry); IsNetworkPortName(target))
            return NetworkLocation(nameOrPath, entry, target);
    }
    const QFileInfo info(location.path);
    if (info.isSymLink())
        location.linkTarget = info.symLinkTarget();
    // canonicalFilePath is empty when nothing is there, which leaves exists() false.
    location.device = info.canonicalFilePath();
#endif
    return location;
}
