#include "cli/Commands.h"

#include "cli/AuditLog.h"
#include "cli/Console.h"
#include "cli/HumanOutput.h"
#include "cli/JsonOutput.h"
#include "cli/ParallelRun.h"
#include "cli/PortJob.h"
#include "cli/PortSurvey.h"
#include "serial/PortLocation.h"
#include "serial/SystemConsole.h"

#include <QSet>

#include <unistd.h>
#include <utility>

namespace {

// Runs the tasks at once. With more than one port and a person watching standard error, a
// line there tells of each port as it finishes; then finished has it.
std::vector<PortResult> RunAll(const std::vector<PortTask>& tasks, Operation operation, const Language& language,
                               const std::atomic<bool>& interrupted,
                               const std::function<void(const PortResult&)>& finished = {})
{
    std::vector<std::function<PortResult()>> jobs;
    for (const PortTask& task : tasks)
        jobs.push_back([&task, operation, &interrupted] { return RunPortJob(task, operation, interrupted); });
    const bool progress = tasks.size() > 1 && isatty(STDERR_FILENO);
    int count = 0;
    return RunAtOnce(jobs, [&](const PortResult& result) {
        ++count;
        if (progress)
            PrintError(ProgressLine(result, count, static_cast<int>(tasks.size()), language));
        if (finished)
            finished(result);
    });
}

void PrintResults(const std::vector<PortResult>& results, bool json, const Language& language)
{
    for (std::size_t i = 0; i < results.size(); ++i) {
        if (json)
            PrintOut(ResultJsonLine(results[i], language));
        else
            PrintOut((i > 0 ? QStringLiteral("\n") : QString()) + ResultBlock(results[i], language));
    }
}

// Opens the log the request names, if any; false, having said why, when it cannot.
bool OpenLog(AuditLog& log, const Request& request, const Language& language)
{
    if (request.logPath.isEmpty() || log.open(request.logPath))
        return true;
    PrintError(language.pick("tavrin-cli: 无法打开日志 %1：%2\n", "tavrin-cli: cannot open the log %1: %2\n")
                   .arg(request.logPath, log.errorText()));
    return false;
}

// Appends each port's line to the log, if there is one, as the port finishes: a run cut
// short still leaves its trail. A line that cannot be written sets failed, and is told once.
std::function<void(const PortResult&)> LogEachPort(AuditLog& log, const Request& request, const Language& language,
                                                   bool& failed)
{
    return [&log, &request, &language, &failed](const PortResult& result) {
        if (request.logPath.isEmpty() || log.append(result) || std::exchange(failed, true))
            return;
        PrintError(language.pick("tavrin-cli: 无法写入日志：%1\n", "tavrin-cli: cannot write to the log: %1\n")
                       .arg(log.errorText()));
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

} // namespace

int ListPorts(const Request& request)
{
    const Language language(request.chinese);
    const LookAround look = PortsToLookAt(request);
    for (const PortStatus& status : SurveyPorts(look.ports, look.leftAlone)) {
        if (request.json)
            PrintOut(StatusJsonLine(status));
        else
            PrintOut(StatusLine(status, language));
    }
    return 0;
}

int RunTasks(const Request& request, const std::atomic<bool>& interrupted)
{
    const Language language(request.chinese);
    AuditLog log;
    if (!OpenLog(log, request, language))
        return 2;
    Operation operation = Operation::Read;
    if (request.command == Command::Write)
        operation = request.dryRun ? Operation::DryRun : Operation::Write;
    bool logFailed = false;
    const std::vector<PortResult> results
        = RunAll(request.tasks, operation, language, interrupted, LogEachPort(log, request, language, logFailed));
    PrintResults(results, request.json, language);
    return logFailed ? 2 : ExitStatus(results);
}

int Scan(const Request& request, const std::atomic<bool>& interrupted)
{
    const Language language(request.chinese);
    AuditLog log;
    if (!OpenLog(log, request, language))
        return 2;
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
                PrintError(language
                               .pick("%1（%2）是系统控制台：没有扫描；要扫描它，请在命令行上给出它。\n",
                                     "%1 (%2) is the system console: not scanned; name it to scan it.\n")
                               .arg(port, location.device));
            else
                tasks.push_back({port, ConfigEdit()});
        }
    }
    bool logFailed = false;
    std::vector<PortResult> answered;
    for (PortResult& result :
         RunAll(tasks, Operation::Read, language, interrupted, LogEachPort(log, request, language, logFailed))) {
        if (result.ok())
            answered.push_back(std::move(result));
    }
    PrintResults(answered, request.json, language);
    if (answered.empty() && !request.json)
        PrintError(language.pick("空闲的串口上没有模块响应。\n", "No module answered on a free port.\n"));
    if (logFailed)
        return 2;
    return answered.empty() ? 1 : 0;
}
