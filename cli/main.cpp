// tavrin-cli: reads and writes radio modules from scripts, on many ports at once.
#include "cli/UsageError.h"
#include "cli/report/Console.h"
#include "cli/request/Arguments.h"
#include "cli/run/DescriptorLimit.h"
#include "cli/run/Interruption.h"
#include "serial/StandardStreams.h"
#include "texts/CommandLineTexts.h"

#include <QCoreApplication>

#include <optional>
#include <sysexits.h>
#include <system_error>

int main(int argc, char* argv[])
{
    HoldClosedStandardStreams();
    // Before any thread starts, so that every thread the program starts leaves Ctrl+C to the watcher.
    std::optional<Interruption> interruption;
    try {
        interruption.emplace();
    } catch (const std::system_error& error) {
        // The system gives the program no thread at all: a limit on threads or on memory.
        PrintError(kCannotStartThread.in(LanguageOfEnvironment()).arg(QString::fromStdString(error.code().message())));
        return EX_OSERR;
    }
    RaiseDescriptorLimit();
    const QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tavrin-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TAVRIN_VERSION));

    int status = 0;
    Request request;
    try {
        request = ParseArguments(QCoreApplication::arguments(), interruption->flag());
        status = request.run(request, interruption->flag());
    } catch (const UsageError& error) {
        PrintError(QStringLiteral("tavrin-cli: %1\n").arg(error.text));
        status = error.status;
    }
    // A script must not take results it never got for a run that went well.
    const QString outputFailure = OutputFailure();
    if (!outputFailure.isEmpty()) {
        PrintError(kCannotWriteOutput.in(request.language).arg(outputFailure));
        status = EX_IOERR;
    }
    // Every port has been released by now; the shell learns which signal ended the run.
    return interruption->signal() != 0 ? 128 + interruption->signal() : status;
}
