#pragma once

#include <QString>
#include <QStringList>

#include <vector>

enum class PortState { Free, Busy, Absent, NoPermission, Unusable, Console };

struct PortStatus {
    QString port;
    QString device;
    PortState state;
};

// The device each port leads to, and whether it can be opened now. A port that opens is
// closed again at once; one that leads to a device of leftAlone (the system console) is
// not opened at all.
std::vector<PortStatus> SurveyPorts(const QStringList& ports, const QStringList& leftAlone);

// "free", "busy", "absent", "no-permission", "unusable", "console".
const char* PortStateName(PortState state);
