/*
 * Turns a finished PortResult into the fixed codes that scripts read, and a whole run's results
 * into one exit status. OutcomeCode, StepCode and DetailCode each look at their own part of a
 * result, so a failure is described by an outcome, a step and an optional detail together. One
 * file-scope table maps failed opens to outcomes in both directions. ExitStatus takes the worst
 * status over all ports, with IsModuleFailure deciding between 1 and 2.
 */
#include "cli/run/PortResult.h"

#include "cli/edit/ConfigFields.h"

#include <algorithm>
#include <utility>

const char* OutcomeCode(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Ok: return "ok";
    case Outcome::Timeout: return "timeout";
    case Outcome::BadReply: return "bad-reply";
    case Outcome::ErrorReply: return "error-reply";
    case Outcome::ReadbackMismatch: return "readback-mismatch";
    case Outcome::InvalidConfig: return "invalid-config";
    case Outcome::Absent: return "absent";
    case Outcome::Busy: return "busy";
    case Outcome::NoPermission: return "no-permission";
    case Outcome::Console: return "console";
    case Outcome::RefusedSettings: return "refused-settings";
    case Outcome::Io: return "io";
    case Outcome::Interrupted: return "interrupted";
    }
    return "";
}

// A failure with no step set is reported as "open", whatever its outcome.
const char* StepCode(const PortResult& result)
{
    if (result.ok())
        return nullptr;
    if (!result.step)
        return "open";
    switch (*result.step) {
    case ExchangeStep::Read: return "read";
    case ExchangeStep::WriteCommand: return "write";
    case ExchangeStep::Acknowledgement: return "acknowledgement";
    case ExchangeStep::ReadBack: return "read-back";
    }
    return nullptr;
}

// Absent and Io carry a step only when the exchange had begun, so a set step turns them into
// "device-lost"; without one, the failure came at the open.
const char* DetailCode(const PortResult& result)
{
    switch (result.outcome) {
    case Outcome::BadReply:
        switch (result.fault) {
        case ExchangeFault::NotQuiet: return "not-quiet";
        case ExchangeFault::ShortReply: return "short-reply";
        case ExchangeFault::WrongLeadByte: return "wrong-lead-byte";
        case ExchangeFault::NotAcknowledgement: return "not-acknowledgement";
        default: return nullptr;
        }
    case Outcome::InvalidConfig: return result.invalidField ? FieldKey(*result.invalidField) : nullptr;
    case Outcome::Absent:
    case Outcome::Io: return result.step ? "device-lost" : nullptr;
    // An interrupted read or dry run has no detail; for a write, writeSent tells whether the
    // module may already hold the new configuration.
    case Outcome::Interrupted:
        if (result.operation != Operation::Write)
            return nullptr;
        return result.writeSent ? "not-verified" : "nothing-written";
    default: return nullptr;
    }
}

bool IsModuleFailure(Outcome outcome)
{
    return outcome == Outcome::Timeout || outcome == Outcome::BadReply || outcome == Outcome::ErrorReply
        || outcome == Outcome::ReadbackMismatch || outcome == Outcome::InvalidConfig;
}

namespace {

// NoSuchDevice and UnknownHost both map to Absent, so the table is not one-to-one:
// OpenFailureOf(Absent) finds the NoSuchDevice row first and returns NoSuchDevice.
// OpenFailure::None has no row.
constexpr std::pair<OpenFailure, Outcome> kOpenOutcomes[]{
    {OpenFailure::NoSuchDevice, Outcome::Absent},       {OpenFailure::InUse, Outcome::Busy},
    {OpenFailure::NoPermission, Outcome::NoPermission}, {OpenFailure::UnknownHost, Outcome::Absent},
    {OpenFailure::SystemConsole, Outcome::Console},     {OpenFailure::Other, Outcome::Io},
};

} // namespace

Outcome OpenOutcome(OpenFailure failure)
{
    for (const auto& [open, outcome] : kOpenOutcomes) {
        if (open == failure)
            return outcome;
    }
    // A failure without a row, such as None, is reported as Io.
    return Outcome::Io;
}

OpenFailure OpenFailureOf(Outcome outcome)
{
    for (const auto& [open, result] : kOpenOutcomes) {
        if (result == outcome)
            return open;
    }
    // An outcome that no row carries, such as Timeout or Ok, gives None.
    return OpenFailure::None;
}

// Results Ok, Timeout and Busy give 0, 1 and 2, and the maximum is 2, so a port failure outweighs
// any number of module failures. An empty list gives 0.
int ExitStatus(const std::vector<PortResult>& results)
{
    int status = 0;
    for (const PortResult& result : results) {
        if (!result.ok())
            status
                = std::max(status, IsModuleFailure(result.outcome) || result.outcome == Outcome::Interrupted ? 1 : 2);
    }
    return status;
}
