/*
 * Probes each named port by locating its device and trying to open it, then sorts how the open
 * ended into a PortState. Ports whose device is in leftAlone are marked Console without an open.
 * Statuses come back in the order of the names.
 */
#include "cli/run/PortSurvey.h"

#include "serial/Port.h"

namespace {

// Both NoSuchDevice and UnknownHost read as Absent; Other falls out of the switch to Unusable.
PortState StateAfterOpen(const OpenResult& opened)
{
    switch (opened.failure) {
    case OpenFailure::None: return PortState::Free;
    case OpenFailure::NoSuchDevice:
    case OpenFailure::UnknownHost: return PortState::Absent;
    case OpenFailure::InUse: return PortState::Busy;
    case OpenFailure::NoPermission: return PortState::NoPermission;
    case OpenFailure::SystemConsole: return PortState::Console;
    case OpenFailure::Other: break;
    }
    return PortState::Unusable;
}

} // namespace

std::vector<PortStatus> SurveyPorts(const QStringList& ports, const QStringList& leftAlone)
{
    std::vector<PortStatus> statuses;
    for (const QString& name : ports) {
        const PortLocation location = LocatePort(name);
        // A port that cannot be located is never matched against leftAlone and goes on to the
        // open, which reports why.
        if (location.exists() && leftAlone.contains(location.device)) {
            statuses.push_back({name, location.device, PortState::Console});
            continue;
        }
        const OpenResult opened = MakePort(location)->open(location);
        // The device recorded is the one the open reports, not the located one.
        statuses.push_back({name, opened.device, StateAfterOpen(opened)});
    }
    return statuses;
}

const char* PortStateName(PortState state)
{
    switch (state) {
    case PortState::Free: return "free";
    case PortState::Busy: return "busy";
    case PortState::Absent: return "absent";
    case PortState::NoPermission: return "no-permission";
    case PortState::Unusable: return "unusable";
    case PortState::Console: return "console";
    }
    return "";
}
