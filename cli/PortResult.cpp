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

bool IsModuleFailure(Outcome outcome)
{
    return outcome == Outcome::Timeout || outcome == Outcome::ErrorReply || outcome == Outcome::ReadbackMismatch;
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
    int status = 0;
    for (const PortResult& result : results) {
        if (!result.ok())
            status
                = std::max(status, IsModuleFailure(result.outcome) || result.outcome == Outcome::Interrupted ? 1 : 2);
    }
    return status;
}
