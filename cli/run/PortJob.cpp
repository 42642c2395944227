#include "cli/run/PortJob.h"

#include "cli/edit/ConfigFields.h"
#include "cli/run/InterruptibleLink.h"
#include "serial/Port.h"

#include <QFileInfo>

namespace {

using Clock = std::chrono::steady_clock;

Outcome FaultOutcome(ExchangeFault fault)
{
    switch (fault) {
    case ExchangeFault::None: return Outcome::Ok;
    case ExchangeFault::NoReply: return Outcome::Timeout;
    case ExchangeFault::NotQuiet:
    case ExchangeFault::ShortReply:
    case ExchangeFault::WrongLeadByte:
    case ExchangeFault::NotAcknowledgement: return Outcome::BadReply;
    case ExchangeFault::ErrorReply: return Outcome::ErrorReply;
    case ExchangeFault::ReadBackDiffers: return Outcome::ReadbackMismatch;
    }
    return Outcome::BadReply;
}

// The outcome of an exchange, noting in result where and how it failed.
Outcome Noted(const ExchangeResult& exchange, PortResult& result)
{
    if (!exchange.ok()) {
        result.step = exchange.step;
        result.fault = exchange.fault;
        result.received = exchange.received;
    }
    return FaultOutcome(exchange.fault);
}

// Everything after the open; the outcome, with what was read and written in result.
Outcome Exchange(Port& port, const PortTask& task, std::chrono::milliseconds replyTimeout, InterruptibleLink& link,
                 PortResult& result)
{
    const LineSettingsResult applied = port.applyLineSettings(kConfigurationMode);
    if (!applied) {
        result.heldSettings = applied.held;
        return Outcome::RefusedSettings;
    }

    const ExchangeResult read = ReadConfigChecked(link, replyTimeout);
    if (!read.ok())
        return Noted(read, result);
    if (result.operation == Operation::Read) {
        result.config = read.config;
        return Outcome::Ok;
    }
    result.before = read.config;
    result.config = task.edit.applyTo(read.config);
    // Nothing the module holds is passed on unless it stands for something.
    result.invalidField = FieldStandingForNothing(*result.config);
    if (result.invalidField) {
        result.step = ExchangeStep::WriteCommand;
        return Outcome::InvalidConfig;
    }
    if (result.operation == Operation::DryRun)
        return Outcome::Ok;

    const int writesBefore = link.writesSent();
    const ExchangeResult write = WriteConfigChecked(link, *result.config, replyTimeout, LineHistory::ReplyJustEnded);
    result.writeSent = link.writesSent() > writesBefore;
    return Noted(write, result);
}

} // namespace

PortResult RunPortJob(const PortTask& task, Operation operation, std::chrono::milliseconds replyTimeout,
                      const std::atomic<bool>& interrupted)
{
    const Clock::time_point start = Clock::now();
    PortResult result;
    result.port = task.port;
    result.operation = operation;

    const PortLocation location = LocatePort(task.port);
    const std::unique_ptr<Port> port = MakePort(location);
    result.opened = port->open(location);
    result.device = result.opened.device;
    if (!result.opened) {
        result.outcome = OpenOutcome(result.opened.failure);
    } else {
        InterruptibleLink link(*port, interrupted);
        result.outcome = Exchange(*port, task, replyTimeout, link, result);
    }
    // What the line seemed to answer was no answer when the device went away under it, or
    // when the program was interrupted, which leaves every read empty.
    if (IsModuleFailure(result.outcome) && result.outcome != Outcome::InvalidConfig) {
        if (port->hungUp())
            result.outcome = QFileInfo::exists(result.device) ? Outcome::Io : Outcome::Absent;
        else if (interrupted)
            result.outcome = Outcome::Interrupted;
    }
    port->close();
    result.elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    return result;
}
