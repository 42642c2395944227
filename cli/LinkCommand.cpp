#include "cli/LinkCommand.h"

#include "cli/Commands.h"
#include "cli/Shown.h"
#include "cli/report/Console.h"
#include "cli/report/JsonOutput.h"
#include "cli/report/LinkOutput.h"
#include "cli/report/ResultMessage.h"
#include "cli/run/LinkRun.h"
#include "cli/run/ParallelRun.h"
#include "cli/run/PortJob.h"
#include "config/ModuleUart.h"
#include "texts/CommandLineTexts.h"

#include <sysexits.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Both modules read at once, as read does it.
LinkEnds ReadBoth(const Request& request, const std::atomic<bool>& interrupted)
{
    std::vector<std::function<PortResult()>> jobs;
    for (const PortTask& task : request.tasks)
        jobs.push_back([&task, &request, &interrupted] {
            return RunPortJob(task, Operation::Read, request.replyTimeout, interrupted);
        });
    const std::vector<PortResult> reads = RunAtOnce(jobs, [](const PortResult&) {});
    return {reads[0], reads[1]};
}

// What went wrong at an end, and what it says; none when nothing did.
struct EndFailure {
    const char* code;
    QString message;
};

std::optional<EndFailure> FailureAt(const LinkEnds& ends, Language language)
{
    for (const PortResult& end : ends) {
        if (end.ok())
            continue;
        // The module's UART settings, after a read that went well, are another matter than 9600 8N1.
        if (end.outcome == Outcome::RefusedSettings && end.config) {
            const LineSettings uart = ModuleUartSettings(*end.config);
            const QString parity = uart.parity == Parity::None ? QStringLiteral("N")
                : uart.parity == Parity::Odd                   ? QStringLiteral("O")
                                                               : QStringLiteral("E");
            return EndFailure{OutcomeCode(end.outcome),
                              kRefusesModuleUart.in(language).arg(
                                  Shown(end.port), QString::number(uart.baudRate), QString::number(uart.byteSize),
                                  parity, QString::number(uart.stopBits == StopBits::Two ? 2 : 1),
                                  KeptInstead(end, uart, language))};
        }
        return EndFailure{OutcomeCode(end.outcome), ResultMessage(end, language)};
    }
    return std::nullopt;
}

// Prints each direction's record, and appends it to the log; false when the log failed.
bool Report(const std::vector<LinkRecord>& records, const Request& request, AuditLog& log, Language language)
{
    bool logged = true;
    for (const LinkRecord& record : records) {
        const QJsonObject json = LinkJson(record);
        if (request.json)
            PrintOut(JsonLine(json));
        else
            PrintOut(LinkBlock(record, language));
        if (!request.logPath.isEmpty() && logged && !log.append(json)) {
            logged = false;
            PrintError(kCannotWriteLog.in(language).arg(log.errorText(language)));
        }
    }
    return logged;
}

} // namespace

int RunLink(const Request& request, const std::atomic<bool>& interrupted)
{
    const Language language = request.language;
    const LinkOptions& options = request.link;
    AuditLog log;
    if (!OpenLog(log, request, language))
        return EX_CANTCREAT;
    const Clock::time_point start = Clock::now();
    LinkEnds ends = ReadBoth(request, interrupted);

    const auto records
        = [&](const std::vector<linktest::DirectionSummary>& summaries, const char* error, const QString& message) {
              std::vector<LinkRecord> made;
              for (std::size_t direction = 0; direction < (options.both ? 2u : 1u); ++direction) {
                  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
                  LinkRecord record{ends[direction], ends[1 - direction], std::nullopt, error,
                                    message,         options.size,        elapsed};
                  if (direction < summaries.size())
                      record.summary = summaries[direction];
                  made.push_back(record);
              }
              return made;
          };

    if (std::optional<EndFailure> failure = FailureAt(ends, language)) {
        const bool logged = Report(records({}, failure->code, failure->message), request, log, language);
        return !logged ? EX_IOERR : ExitStatus({ends[0], ends[1]});
    }
    if (!SameChannel(ends[0], ends[1])) {
        const QString mismatch = ChannelMismatchMessage(ends[0], ends[1], language);
        if (!options.force) {
            const QString message = mismatch + kNothingSentWithoutForce.in(language);
            // The record on standard output says it to a person; beside JSON, standard error does.
            if (request.json)
                PrintError(QStringLiteral("tavrin-cli: %1\n").arg(message));
            return Report(records({}, "channel-mismatch", message), request, log, language) ? 1 : EX_IOERR;
        }
        PrintError(QStringLiteral("tavrin-cli: %1\n").arg(mismatch + kSendingAnyway.in(language)));
    }

    const bool live = !request.quiet && isatty(STDERR_FILENO);
    const std::vector<linktest::DirectionSummary> summaries = RunLinkTest(
        ends, options, request.replyTimeout, interrupted, [&](const std::vector<linktest::DirectionSummary>& soFar) {
            if (live)
                PrintError(QStringLiteral("\r\033[K") + LinkProgressLine(soFar, options.count, language));
        });
    if (live)
        PrintError(QStringLiteral("\r\033[K"));

    int status = 0;
    std::vector<LinkRecord> made;
    if (std::optional<EndFailure> failure = FailureAt(ends, language)) {
        made = records(summaries, failure->code, failure->message);
        status = 2;
    } else if (interrupted) {
        made = records(summaries, "interrupted", kLinkInterrupted.in(language));
        status = 1;
    } else {
        made = records(summaries, nullptr, QString());
        for (LinkRecord& record : made) {
            const double loss = record.summary->lossPercent();
            if (loss <= options.maxLoss) {
                record.message = kLossWithin.in(language).arg(QString::number(loss, 'f', 1)).arg(options.maxLoss);
                continue;
            }
            record.error = "loss";
            record.message = kLossBeyond.in(language).arg(QString::number(loss, 'f', 1)).arg(options.maxLoss);
            status = 1;
        }
    }
    return Report(made, request, log, language) ? status : EX_IOERR;
}
