#pragma once

#include "serial/OpenFailure.h"

#include <QString>

// The messages that tell the outcome of an open, a read or a write, in both languages:
// the window shows them in its message boxes, tavrin-cli prints them. Qt Core only.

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

// A message's text in the language of the moment; portName fills the open failure and the lost device.
QString MessageText(Message message, bool chinese, const QString& portName = QString());

// Why an open failed, in words a Linux user can act on. detail is the port's openErrorText:
// the lock file that holds a port in use, or the system's words.
QString OpenFailureReason(OpenFailure failure, const QString& device, const QString& detail, bool chinese);

// What became of a device that went away under an open port, and what to do.
QString DeviceLostReason(const QString& device, bool chinese);
