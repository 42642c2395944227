// tavrin-cli: reads and writes radio modules from scripts, on many ports at once.
#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/HelpText.h"
#include "cli/Interruption.h"
#include "cli/UsageError.h"

#include <QCoreApplication>

#include <sysexits.h>

namespace {

int Run(const Request& request, const std::atomic<bool>& interrupted)
{
    switch (request.command) {
    case Command::Help: PrintOut(HelpText(request.helpTopic, Language(request.chinese))); return 0;
    case Command::Version:
        PrintOut(QStringLiteral("tavrin-cli %1\n").arg(QCoreApplication::applicationVersion()));
        return 0;
    case Command::Ports: return ListPorts(request);
    case Command::Read:
    case Command::Write: return RunTasks(request, interrupted);
    case Command::Scan: return Scan(request, interrupted);
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    // First of all, so that every thread the program starts leaves Ctrl+C to the watcher.
    const Interruption interruption;
    const QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tavrin-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TAVRIN_VERSION));

    Request request;
    try {
        request = ParseArguments(QCoreApplication::arguments());
    } catch (const UsageError& error) {
        PrintError(QStringLiteral("tavrin-cli: %1\n").arg(error.text));
        return EX_USAGE;
    }
    const int status = Run(request, interruption.flag());
    // Every port has been released by now; the shell learns which signal ended the run.
    return interruption.signal() != 0 ? 128 + interruption.signal() : status;
}
