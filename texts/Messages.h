#pragma once

#include "serial/LineSettings.h"
#include "serial/OpenResult.h"
#include "texts/Language.h"

#include <QString>

// The messages that tell the outcome of an open, a read or a write: the window shows them
// in its message boxes, tavrin-cli prints them.

enum class Message {
    OpenFailed,
    PortConfigError,
    IllegalParameter,
    ErrorResponse,
    ConfigSucceeded,
    Timeout,
    ReadSucceeded,
    DeviceLost,
};

// A message's text in the language given; portName fills the open failure and the lost device.
QString MessageText(Message message, Language language, const QString& portName = QString());

// Why an open failed, in words a Linux user can act on: the device, and the lock file that
// holds a port in use or the system's words.
QString OpenFailureReason(const OpenResult& opened, Language language);

// What a device kept of the line settings asked, naming each it did not keep:
// "asked 28800, the device keeps 9600".
QString RefusedSettingsReason(const LineSettings& asked, const LineSettings& held, Language language);

// What became of a device that went away under the port portName, and what to do: whether
// the window waits for it to come back, and how to stop that.
QString DeviceLostReason(const QString& device, const QString& portName, bool awaited, Language language);
