/*
 * Reads the kernel's console list into real device paths, then tells whether a fixed-table guess
 * lands on one of them.
 */
#include "serial/SystemConsole.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

QStringList ConsoleDevices(const QString& consolesFile)
{
    QFile file(consolesFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList devices;
    // A console without a device of its own (netconsole, say) has no path to compare.
    for (const QString& line : QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\n'))) {
        // Takes the first whitespace-separated field, skipping leading blanks.
        const QString name = line.section(QRegularExpression(QStringLiteral("\\s+")), 0, 0, QString::SectionSkipEmpty);
        const QString device
            = name.isEmpty() ? QString() : QFileInfo(QLatin1String("/dev/") + name).canonicalFilePath();
        if (!device.isEmpty())
            devices << device;
    }
    return devices;
}

bool IsConsoleByGuess(const PortLocation& location, const QString& consolesFile)
{
    // fromFixedTable is checked first, so links and paths never read the file.
    return location.fromFixedTable && location.exists() && ConsoleDevices(consolesFile).contains(location.device);
}
