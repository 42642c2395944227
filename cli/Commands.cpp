#include "cli/Commands.h"

#include "cli/AuditLog.h"
#include "cli/Console.h"
#include "cli/HumanOutput.h"
#include "cli/JsonOutput.h"
#include "cli/ParallelRun.h"
#include "cli/PortJob.h"
#include "serial/PortLocation.h"

#include <QSet>

#include <unistd.h>
#include <utility>

namespace {

// Runs the tasks at once. With more than one port and a person watching standard error, a
// line there tells of each port as it finishes; then finished has it.
std::vector<PortResult> RunAll(const std::vector<PortTask>& tasks, Operation operation,
                               std::chrono::milliseconds replyTimeout, const Language& language,
                               const std::atomic<bool>& interrupted,
                               const std::function<void(const PortResult&)>& finished = {})
{
    std::vector<std::function<PortResult()>> jobs;
    for (const PortTask& task : tasks)
        jobs.push_back([&task, operation, replyTimeout, &interrupted] {
            return RunPortJob(task, operation, replyTimeout, interrupted);
        });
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

} // namespace

int ListPorts(const Request& request)
{
    const Language language(request.chinese);
    for (const PortStatus& status : SurveyPorts()) {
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
    if (!request.logPath.isEmpty() && !log.open(request.logPath)) {
        PrintError(language.pick("tavrin-cli: 无法打开日志 %1：%2\n", "tavrin-cli: cannot open the log %1: %2\n")
                       .arg(request.logPath, log.errorText()));
        return 2;
    }
    Operation operation = Operation::Read;
    if (request.command == Command::Write)
        operation = request.dryRun ? Operation::DryRun : Operation::Write;
    // Each port's line goes to the log as it finishes: a run cut short still leaves its trail.
    bool logFailed = false;
    const auto logLine = [&](const PortResult& result) {
        if (request.logPath.isEmpty() || log.append(result) || std::exchange(logFailed, true))
            return;
        PrintError(language.pick("tavrin-cli: 无法写入日志：%1\n", "tavrin-cli: cannot write to the log: %1\n")
                       .arg(log.errorText()));
    };
    const std::vector<PortResult> results
        = RunAll(request.tasks, operation, request.replyTimeout, language, interrupted, logLine);
    PrintResults(results, request.json, language);
    return logFailed ? 2 : ExitStatus(results);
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
    std::vector<PortResult> answered;
    for (PortResult& result : RunAll(tasks, Operation::Read, request.replyTimeout, language, interrupted)) {
        if (result.ok())
            answered.push_back(std::move(result));
    }
    PrintResults(answered, request.json, language);
    if (answered.empty() && !request.json)
        PrintError(language.pick("空闲的串口上没有模块响应。\n", "No module answered on a free port.\n"));
    return answered.empty() ? 1 : 0;
}
