#pragma once

#include <QString>

#include <vector>

enum class PortState { Free, Busy, Absent, NoPermission, Unusable };

struct PortStatus {
    QString port;
    QString device;
    PortState state;
};

// COM1 to COM12: the device each name leads to, and whether it can be opened now. A port
// that opens is closed again at once.
std::vector<PortStatus> SurveyPorts();

// "free", "busy", "absent", "no-permission", "unusable".
const char* PortStateName(PortState state);
