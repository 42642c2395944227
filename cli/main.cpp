// tavrin-cli: reads and writes radio modules from scripts, on many ports at once.
#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/DescriptorLimit.h"
#include "cli/HelpText.h"
#include "cli/Interruption.h"
#include "cli/LinkCommand.h"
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
    case Command::Link: return RunLink(request, interrupted);
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    // First of all, so that every thread the program starts leaves Ctrl+C to the watcher.
    const Interruption interruption;
    RaiseDescriptorLimit();
    const QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tavrin-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TAVRIN_VERSION));

    int status = 0;
    Request request;
    try {
        request = ParseArguments(QCoreApplication::arguments(), interruption.flag());
        status = Run(request, interruption.flag());
    } catch (const UsageError& error) {
        PrintError(QStringLiteral("tavrin-cli: %1\n").arg(error.text));
        status = error.status;
    }
    // A script must not take results it never got for a run that went well.
    const QString outputFailure = OutputFailure();
    if (!outputFailure.isEmpty()) {
        PrintError(Language(request.chinese)
                       .pick("tavrin-cli: 无法写入标准输出：%1\n", "tavrin-cli: cannot write to standard output: %1\n")
                       .arg(outputFailure));
        status = EX_IOERR;
    }
    // Every port has been released by now; the shell learns which signal ended the run.
    return interruption.signal() != 0 ? 128 + interruption.signal() : status;
}
