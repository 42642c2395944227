#pragma once

#include "serial/OpenFailure.h"

#include <QString>

#include <vector>

// A control's caption in both languages.
struct Caption {
    int controlId;
    const char* chinese;
    const char* english;
};

// The labelled controls in the order the language switch relabels them
// (the Open/Close button comes last and follows the port state).
const std::vector<Caption>& CaptionTable();
QString OpenCloseCaption(bool portOpen, bool chinese);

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

// Which device a listed port name leads to, for the port list's tooltip.
QString PortTooltip(const QString& listedName, bool chinese);

// Why an open failed, in words a Linux user can act on.
QString OpenFailureReason(OpenFailure failure, const QString& device, const QString& detail, bool chinese);

// What became of a device that went away under an open port, and what to do.
QString DeviceLostReason(const QString& device, bool chinese);
