#include "cli/Commands.h"

#include "cli/AuditLog.h"
#include "cli/Console.h"
#include "cli/DescriptorLimit.h"
#include "cli/HumanOutput.h"
#include "cli/JsonOutput.h"
#include "cli/ParallelRun.h"
#include "cli/PortJob.h"
#include "cli/Shown.h"
#include "serial/PortLocation.h"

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
    const Language language(request.chinese);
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
    ResultPrinter(bool json, const Language& language)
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
    const Language& m_language;
    int m_printed = 0;
};

// Whether the ports can all be worked on at once; says why not on standard error.
bool DescriptorsSuffice(std::size_t ports, const Language& language)
{
    const std::optional<QString> shortage = DescriptorShortage(ports, language);
    if (shortage)
        PrintError(*shortage);
    return !shortage;
}

} // namespace

int ListPorts(const Request& request)
{
    const std::vector<PortStatus> statuses = SurveyPorts();
    if (!request.json) {
        PrintOut(StatusTable(statuses, Language(request.chinese)));
        return 0;
    }
    for (const PortStatus& status : statuses)
        PrintOut(StatusJsonLine(status));
    return 0;
}

int RunTasks(const Request& request, const std::atomic<bool>& interrupted)
{
    const Language language(request.chinese);
    AuditLog log;
    if (!request.logPath.isEmpty() && !log.open(request.logPath)) {
        PrintError(language.pick("tavrin-cli: 无法打开日志 %1：%2\n", "tavrin-cli: cannot open the log %1: %2\n")
                       .arg(Shown(request.logPath), log.errorText(language)));
        return EX_CANTCREAT;
    }
    if (!DescriptorsSuffice(request.tasks.size(), language))
        return EX_OSERR;
    Operation operation = Operation::Read;
    if (request.command == Command::Write)
        operation = request.dryRun ? Operation::DryRun : Operation::Write;
    // Each port's line goes to the log, then its result to standard output, as it finishes:
    // a run cut short still leaves its trail.
    ResultPrinter printer(request.json, language);
    bool logFailed = false;
    const auto record = [&](const PortResult& result) {
        if (!request.logPath.isEmpty() && !log.append(result) && !std::exchange(logFailed, true))
            PrintError(language.pick("tavrin-cli: 无法写入日志：%1\n", "tavrin-cli: cannot write to the log: %1\n")
                           .arg(log.errorText(language)));
        printer.print(result);
    };
    const std::vector<PortResult> results = RunAll(request.tasks, operation, request, interrupted, record);
    return logFailed ? EX_IOERR : ExitStatus(results);
}

int Scan(const Request& request, const std::atomic<bool>& interrupted)
{
    const Language language(request.chinese);
    // Each device once, under the first name that leads to it.
    std::vector<PortTask> tasks;
    QSet<QString> devices;
    for (int number = 1; number <= kListedPortCount; ++number) {
        const PortLocation location = LocatePort(ListedPortName(number));
        if (location.exists() && !devices.contains(location.device)) {
            devices.insert(location.device);
            tasks.push_back({location.name, ConfigEdit()});
        }
    }
    if (!DescriptorsSuffice(tasks.size(), language))
        return EX_OSERR;
    ResultPrinter printer(request.json, language);
    bool answered = false;
    RunAll(tasks, Operation::Read, request, interrupted, [&](const PortResult& result) {
        if (result.ok()) {
            printer.print(result);
            answered = true;
        }
    });
    if (!answered && !request.json)
        PrintError(language.pick("空闲的串口上没有模块响应。\n", "No module answered on a free port.\n"));
    return answered ? 0 : 1;
}
