/*
 * Turns outcomes into script codes and exit statuses. One table maps open failures to outcomes in
 * both directions, so OpenOutcome and OpenFailureOf are inverses for the four listed pairs.
 */
#include "cli/PortResult.h"

#include <algorithm>
#include <utility>

const char* OutcomeCode(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Ok: return "ok";
    case Outcome::Timeout: return "timeout";
    case Outcome::ErrorReply: return "error-reply";
    case Outcome::ReadbackMismatch: return "readback-mismatch";
    case Outcome::Absent: return "absent";
    case Outcome::Busy: return "busy";
    case Outcome::NoPermission: return "no-permission";
    case Outcome::RefusedSettings: return "refused-settings";
    case Outcome::Io: return "io";
    case Outcome::Interrupted: return "interrupted";
    }
    // Reached only for a value outside the enumerators.
    return "";
}

bool IsModuleFailure(Outcome outcome)
{
    return outcome == Outcome::Timeout || outcome == Outcome::ErrorReply || outcome == Outcome::ReadbackMismatch;
}

namespace {

constexpr std::pair<OpenFailure, Outcome> kOpenOutcomes[]{
    {OpenFailure::NoSuchDevice, Outcome::Absent},
    {OpenFailure::InUse, Outcome::Busy},
    {OpenFailure::NoPermission, Outcome::NoPermission},
    {OpenFailure::Other, Outcome::Io},
};

} // namespace

Outcome OpenOutcome(OpenFailure failure)
{
    for (const auto& [open, outcome] : kOpenOutcomes) {
        if (open == failure)
            return outcome;
    }
    // A failure missing from the table, such as OpenFailure::None, counts as Io.
    return Outcome::Io;
}

OpenFailure OpenFailureOf(Outcome outcome)
{
    for (const auto& [open, result] : kOpenOutcomes) {
        if (result == outcome)
            return open;
    }
    return OpenFailure::None;
}

// The worst result decides. A port failure (2) outranks a module failure or an interruption (1).
// For example, results of ok, timeout and busy give max(0, 1, 2) = 2, and an empty list gives 0.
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
