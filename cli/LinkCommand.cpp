/*
 * Runs the link test between two ports. RunLink reads both modules at once, stops before sending
 * when a read failed or, unless forced, when their channels differ, warns when the rate offered
 * exceeds the link's ceilings, then runs the test with an optional live progress line. Every
 * outcome becomes one LinkRecord per direction tested, built by the records lambda, which Report
 * prints and appends to the log. A failing append turns any status into EX_IOERR.
 */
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
    // reads[0] and reads[1], the results of the first two tasks, are the two ends; the callback
    // prints nothing, so no port is shown before the test.
    const std::vector<PortResult> reads = RunAtOnce(jobs, [](const PortResult&) {});
    return {reads[0], reads[1]};
}

// What went wrong at an end: its code, where it came, and what it says.
struct EndFailure {
    const char* code;
    const char* step;
    const char* detail;
    QString message;
};

// The failure of the first end that failed; none when neither did. wentAway: each end's
// device went away during the test.
std::optional<EndFailure> FailureAt(const LinkEnds& ends, const std::array<bool, 2>& wentAway, Language language)
{
    // Ends are checked in order: when both failed, only the first is told.
    for (std::size_t index = 0; index < ends.size(); ++index) {
        const PortResult& end = ends[index];
        if (end.ok())
            continue;
        // A device lost during the test is told as lost, whatever its outcome says.
        if (wentAway[index])
            return EndFailure{OutcomeCode(end.outcome), "link", "device-lost",
                              kDeviceWentAway.in(language).arg(Shown(end.device), kLinkTestStep.in(language))};
        const EndFailure failure{OutcomeCode(end.outcome), StepCode(end), DetailCode(end),
                                 ResultMessage(end, language)};
        // The module's UART settings, after a read that went well, are another matter than 9600 8N1.
        if (end.outcome == Outcome::RefusedSettings && end.config) {
            const LineSettings uart = ModuleUartSettings(*end.config);
            // Parity is shown by its letter, as in 8N1.
            const QString parity = uart.parity == Parity::None ? QStringLiteral("N")
                : uart.parity == Parity::Odd                   ? QStringLiteral("O")
                                                               : QStringLiteral("E");
            // Code, step and detail stay the failure's; only the message changes, naming the
            // module's own UART settings, e.g. 115200 8N1, and the text of KeptInstead.
            return EndFailure{failure.code, failure.step, failure.detail,
                              kRefusesModuleUart.in(language).arg(
                                  Shown(end.port), QString::number(uart.baudRate), QString::number(uart.byteSize),
                                  parity, QString::number(uart.stopBits == StopBits::Two ? 2 : 1),
                                  KeptInstead(end, uart, language))};
        }
        return failure;
    }
    return std::nullopt;
}

// Says on standard error, before anything is sent, where the packets offered are more than
// the link carries: a direction more than its ceiling, or the two together more than the air.
void WarnOfOverload(const LinkEnds& ends, const LinkOptions& options, const linktest::LinkCeilings& ceilings,
                    Language language)
{
    double total = 0;
    // Without both, only the first end sends, so only its direction is checked.
    for (std::size_t from = 0; from < (options.both ? 2u : 1u); ++from) {
        // offered is the packet size over the sending period in seconds: a size of 100 every 50 ms
        // offers 2000 a second.
        const double offered = static_cast<double>(options.size)
            / std::chrono::duration<double>(SendingPeriod(ends[from], ends, options)).count();
        total += offered;
        // Rounded figures are compared, as they are printed: 1000.4 offered against a ceiling of
        // 1000 warns of nothing.
        if (qRound(offered) > qRound(ceilings.direction))
            PrintError(QStringLiteral("tavrin-cli: %1\n")
                           .arg(kOffersMoreThanTheLink.in(language)
                                    .arg(ends[from].port, ends[1 - from].port)
                                    .arg(qRound(offered))
                                    .arg(qRound(ceilings.direction))
                                + kOverflowsBuffers.in(language)));
    }
    // The air is checked only when both directions send and its ceiling is known.
    if (options.both && ceilings.air && qRound(total) > qRound(*ceilings.air))
        PrintError(QStringLiteral("tavrin-cli: %1\n")
                       .arg(kOffersMoreThanTheAir.in(language).arg(qRound(total)).arg(qRound(*ceilings.air))
                            + kOverflowsBuffers.in(language)));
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
        // After the first failed append the log is left alone, so the error is told once; every
        // record still prints.
        if (!request.logPath.isEmpty() && logged && !log.append(json)) {
            logged = false;
            PrintError(kCannotWriteLog.in(language).arg(log.errorText(language)));
        }
    }
    // The line for both directions together comes once, after the blocks, and for a person only.
    if (!request.json && !records.empty())
        PrintOut(LinkBothDirectionsLine(records.front(), language));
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
    // Taken before the reads, so each record's elapsed time includes them.
    const Clock::time_point start = Clock::now();
    LinkEnds ends = ReadBoth(request, interrupted);
    const linktest::LinkCeilings ceilings = CeilingsOf(ends, options);

    // A record for each direction; its figures when a packet of it went.
    const auto records = [&](const LinkTestResult& result, const char* error, const char* step, const char* detail,
                             const QString& message) {
        std::vector<linktest::DirectionSummary> sent;
        // Only directions where a packet went count toward the combined goodput.
        std::copy_if(result.summaries.begin(), result.summaries.end(), std::back_inserter(sent),
                     [](const linktest::DirectionSummary& summary) { return summary.sent > 0; });
        std::optional<double> combined;
        if (options.both && !sent.empty())
            combined = linktest::CombinedGoodput(sent, options.size);
        std::vector<LinkRecord> made;
        for (std::size_t direction = 0; direction < (options.both ? 2u : 1u); ++direction) {
            std::optional<linktest::DirectionSummary> summary;
            // A direction has figures only if the result holds its summary and it sent something;
            // the empty result of an early stop gives none.
            if (direction < result.summaries.size() && result.summaries[direction].sent > 0)
                summary = result.summaries[direction];
            const LinkRecord record{
                .from = ends[direction],
                .to = ends[1 - direction],
                .summary = summary,
                .ceilings = ceilings,
                .combinedGoodput = combined,
                .error = error,
                .step = step,
                .detail = detail,
                .message = message,
                .packetSize = options.size,
                .elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start),
            };
            made.push_back(record);
        }
        return made;
    };
    const auto failed = [&](const LinkTestResult& result, const EndFailure& failure) {
        return records(result, failure.code, failure.step, failure.detail, failure.message);
    };

    // Nothing has been sent yet, so no device is counted as gone.
    if (std::optional<EndFailure> failure = FailureAt(ends, {}, language)) {
        const bool logged = Report(failed({}, *failure), request, log, language);
        // Nothing was sent: the status is that of the two reads.
        return !logged ? EX_IOERR : ExitStatus({ends[0], ends[1]});
    }
    if (!SameChannel(ends[0], ends[1])) {
        const QString mismatch = ChannelMismatchMessage(ends[0], ends[1], language);
        // Without force nothing is sent: the mismatch is recorded for each direction and the
        // status is 1.
        if (!options.force) {
            const QString message = mismatch + kNothingSentWithoutForce.in(language);
            // The record on standard output says it to a person; beside JSON, standard error does.
            if (request.json)
                PrintError(QStringLiteral("tavrin-cli: %1\n").arg(message));
            return Report(records({}, "channel-mismatch", nullptr, nullptr, message), request, log, language)
                ? 1
                : EX_IOERR;
        }
        // With force the mismatch is only a warning, and the test goes on.
        PrintError(QStringLiteral("tavrin-cli: %1\n").arg(mismatch + kSendingAnyway.in(language)));
    }
    WarnOfOverload(ends, options, ceilings, language);

    // Live progress rewrites one line of standard error: carriage return, then ESC [K to clear it;
    // the last clear leaves that line empty for what follows.
    const bool live = !request.quiet && isatty(STDERR_FILENO);
    const LinkTestResult result = RunLinkTest(
        ends, options, request.replyTimeout, interrupted, [&](const std::vector<linktest::DirectionSummary>& soFar) {
            if (live)
                PrintError(QStringLiteral("\r\033[K") + LinkProgressLine(soFar, options.count, language));
        });
    if (live)
        PrintError(QStringLiteral("\r\033[K"));

    int status = 0;
    std::vector<LinkRecord> made;
    // A failed end outranks an interruption, and both outrank the loss check: status 2, then 1.
    if (std::optional<EndFailure> failure = FailureAt(ends, result.wentAway, language)) {
        made = failed(result, *failure);
        status = 2;
    } else if (interrupted) {
        made = records(result, "interrupted", nullptr, nullptr, kLinkInterrupted.in(language));
        status = 1;
    } else {
        made = records(result, nullptr, nullptr, nullptr, QString());
        for (LinkRecord& record : made) {
            // No figures, or no loss to compute, counts as 0% and passes.
            const double loss = record.summary ? record.summary->lossPercent().value_or(0) : 0;
            const QString shown = QString::number(loss, 'f', 1);
            // The limit is inclusive: with maxLoss 2, a loss of exactly 2.0 passes.
            if (loss <= options.maxLoss) {
                record.message = kLossWithin.in(language).arg(shown).arg(options.maxLoss);
                continue;
            }
            record.error = "loss";
            record.message = kLossBeyond.in(language).arg(shown).arg(options.maxLoss);
            // Any direction over the limit makes the status 1; the others keep their passing
            // message.
            status = 1;
        }
    }
    return Report(made, request, log, language) ? status : EX_IOERR;
}
