#include "cli/PortResult.h"

#include <algorithm>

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
    return "";
}

OpenFailure OpenFailureOf(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Absent: return OpenFailure::NoSuchDevice;
    case Outcome::Busy: return OpenFailure::InUse;
    case Outcome::NoPermission: return OpenFailure::NoPermission;
    case Outcome::Io: return OpenFailure::Other;
    default: return OpenFailure::None;
    }
}

int ExitStatus(const std::vector<PortResult>& results)
{
    const auto any = [&results](auto condition) { return std::any_of(results.begin(), results.end(), condition); };
    if (any([](const PortResult& r) {
            return OpenFailureOf(r.outcome) != OpenFailure::None || r.outcome == Outcome::RefusedSettings;
        }))
        return 2;
    return any([](const PortResult& r) { return !r.ok(); }) ? 1 : 0;
}
