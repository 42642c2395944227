#include "cli/Commands.h"

#include "cli/HelpText.h"
#include "cli/Shown.h"
#include "cli/report/AuditLog.h"
#include "cli/report/Console.h"
#include "cli/report/HumanOutput.h"
#include "cli/report/JsonOutput.h"
#include "cli/run/DescriptorLimit.h"
#include "cli/run/ParallelRun.h"
#include "cli/run/PortJob.h"
#include "cli/run/PortSurvey.h"
#include "serial/PortLocation.h"
#include "serial/SystemConsole.h"
#include "texts/CommandLineTexts.h"

#include <QCoreApplication>
#include <QSet>

#include <sysexits.h>
#include <unistd.h>
#include <utility>

namespace {

// Runs the tasks at once and hands each result to finished as soon as its port is done. With
// more than one port and a person watching standard error, a line there tells of each port
// as it finishes, unless quiet. The results, in the order of the tasks.
std::vector<PortResult> RunAll(const std::vector<PortTask>& tasks, Operation operation, const Request& request,
                               const std::atomic<bool>& interrupted,
                               const std::function<void(const PortResult&)>& finished)
{
    std::vector<std::function<PortResult()>> jobs;
    for (const PortTask& task : tasks)
        jobs.push_back([&task, operation, &request, &interrupted] {
            return RunPortJob(task, operation, request.replyTimeout, interrupted);
        });
    const Language language = request.language;
    const bool progress = !request.quiet && tasks.size() > 1 && isatty(STDERR_FILENO);
    int count = 0;
    return RunAtOnce(jobs, [&](const PortResult& result) {
        ++count;
        if (progress)
            PrintError(ProgressLine(result, count, static_cast<int>(tasks.size()), language));
        finished(result);
    });
}

// Prints each port's result as it comes, in the order the ports finish, so that a run cut
// short has still printed every port that was done: a JSON line, or a block for a person,
// a blank line between blocks.
class ResultPrinter {
public:
    ResultPrinter(bool json, Language language)
        : m_json(json)
        , m_language(language)
    {
    }

    void print(const PortResult& result)
    {
        if (m_json)
            PrintOut(ResultJsonLine(result, m_language));
        else
            PrintOut((m_printed++ > 0 ? QStringLiteral("\n") : QString()) + ResultBlock(result, m_language));
    }

private:
    const bool m_json;
    const Language m_language;
    int m_printed = 0;
};

// Whether the ports can all be worked on at once; says why not on standard error.
bool DescriptorsSuffice(std::size_t ports, Language language)
{
    const std::optional<QString> shortage = DescriptorShortage(ports, language);
    if (shortage)
        PrintError(*shortage);
    return !shortage;
}

// Appends each port's line to the log, if there is one, then prints its result, as the
// port finishes: a run cut short still leaves its trail. A line that cannot be logged sets
// failed, and is told once; only results that pass print do.
std::function<void(const PortResult&)> RecordEachPort(AuditLog& log, ResultPrinter& printer, const Request& request,
                                                      Language language, bool& failed,
                                                      const std::function<bool(const PortResult&)>& print)
{
    return [&log, &printer, &request, &language, &failed, print](const PortResult& result) {
        if (!request.logPath.isEmpty() && !log.append(result) && !std::exchange(failed, true))
            PrintError(kCannotWriteLog.in(language).arg(log.errorText(language)));
        if (print(result))
            printer.print(result);
    };
}

// What ports and scan look at: the ports named, or else COM1 to COM12, leaving alone the
// devices of the system console.
struct LookAround {
    QStringList ports;
    QStringList leftAlone;
};

LookAround PortsToLookAt(const Request& request)
{
    LookAround look;
    for (const PortTask& task : request.tasks)
        look.ports << task.port;
    if (!look.ports.isEmpty())
        return look;
    for (int number = 1; number <= kListedPortCount; ++number)
        look.ports << ListedPortName(number);
    look.leftAlone = ConsoleDevices();
    return look;
}

// Every port of the request at once, each logged as it finishes.
int RunTasks(const Request& request, Operation operation, const std::atomic<bool>& interrupted)
{
    const Language language = request.language;
    AuditLog log;
    if (!OpenLog(log, request, language))
        return EX_CANTCREAT;
    if (!DescriptorsSuffice(request.tasks.size(), language))
        return EX_OSERR;
    ResultPrinter printer(request.json, language);
    bool logFailed = false;
    const std::vector<PortResult> results
        = RunAll(request.tasks, operation, request, interrupted,
                 RecordEachPort(log, printer, request, language, logFailed, [](const PortResult&) { return true; }));
    return logFailed ? EX_IOERR : ExitStatus(results);
}

} // namespace

bool OpenLog(AuditLog& log, const Request& request, Language language)
{
    if (request.logPath.isEmpty() || log.open(request.logPath))
        return true;
    PrintError(kCannotOpenLog.in(language).arg(Shown(request.logPath), log.errorText(language)));
    return false;
}

int ListPorts(const Request& request, const std::atomic<bool>& /*interrupted*/)
{
    const LookAround look = PortsToLookAt(request);
    const std::vector<PortStatus> statuses = SurveyPorts(look.ports, look.leftAlone);
    if (!request.json) {
        PrintOut(StatusTable(statuses, request.language));
        return 0;
    }
    for (const PortStatus& status : statuses)
        PrintOut(StatusJsonLine(status));
    return 0;
}

int ReadModules(const Request& request, const std::atomic<bool>& interrupted)
{
    return RunTasks(request, Operation::Read, interrupted);
}

int WriteModules(const Request& request, const std::atomic<bool>& interrupted)
{
    return RunTasks(request, request.dryRun ? Operation::DryRun : Operation::Write, interrupted);
}

int Scan(const Request& request, const std::atomic<bool>& interrupted)
{
    const Language language = request.language;
    AuditLog log;
    if (!OpenLog(log, request, language))
        return EX_CANTCREAT;
    // The ports named, or else each device once, under the first name that leads to it.
    std::vector<PortTask> tasks = request.tasks;
    if (tasks.empty()) {
        const LookAround look = PortsToLookAt(request);
        QSet<QString> devices;
        for (const QString& port : look.ports) {
            const PortLocation location = LocatePort(port);
            if (!location.exists() || devices.contains(location.device))
                continue;
            devices.insert(location.device);
            if (look.leftAlone.contains(location.device))
                PrintError(kConsoleNotScanned.in(language).arg(port, location.device));
            else
                tasks.push_back({port, ConfigEdit()});
        }
    }
    if (!DescriptorsSuffice(tasks.size(), language))
        return EX_OSERR;
    ResultPrinter printer(request.json, language);
    bool logFailed = false;
    bool answered = false;
    // Every port tried goes to the log; only those where a module answered are shown, and
    // a console left alone is told as above.
    RunAll(tasks, Operation::Read, request, interrupted,
           RecordEachPort(log, printer, request, language, logFailed, [&](const PortResult& result) {
               if (result.outcome == Outcome::Console)
                   PrintError(kConsoleNotScanned.in(language).arg(Shown(result.port), Shown(result.device)));
               answered = answered || result.ok();
               return result.ok();
           }));
    if (!answered && !request.json)
        PrintError(kNoModuleAnswered.in(language));
    if (logFailed)
        return EX_IOERR;
    return answered ? 0 : 1;
}

int ShowHelp(const Request& request, const std::atomic<bool>& /*interrupted*/)
{
    PrintOut(HelpText(request.helpTopic, request.language));
    return 0;
}

int ShowVersion(const Request& /*request*/, const std::atomic<bool>& /*interrupted*/)
{
    PrintOut(QStringLiteral("tavrin-cli %1\n").arg(QCoreApplication::applicationVersion()));
    return 0;
}
