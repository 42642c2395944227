#pragma once

#include "serial/OpenFailure.h"

#include <QString>

// How an open ended.
struct OpenResult {
    OpenFailure failure = OpenFailure::None;
    // The device tried (once open, the device in use): the real one, or what is missing.
    QString device{};
    // For a port in use, the lock file that holds it, when one does.
    QString lockFile{};
    // For another failure, the system's words.
    QString systemText{};
    // For the system console, the entry of the ports folder that would lead the name to a
    // device of the user's choice.
    QString portsEntry{};

    // True when the port opened.
    explicit operator bool() const { return failure == OpenFailure::None; }
};
