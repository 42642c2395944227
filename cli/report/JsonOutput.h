#pragma once

#include "cli/run/PortResult.h"
#include "cli/run/PortSurvey.h"
#include "texts/Language.h"

#include <QByteArray>
#include <QJsonObject>

// An object as a line of JSON Lines: compact, ending in a line break.
QByteArray JsonLine(const QJsonObject& object);
// A code as a JSON string; null for none.
QJsonValue OptionalCode(const char* code);

// The configuration as scripts read it: band, channel, mhz, type, baud, dataBits, parity,
// stopBits and the 14-digit text. A code that stands for nothing, and the frequency of a
// channel its band does not have, are null.
QJsonObject ConfigJson(const ModuleConfig& config);

// One line of JSON Lines (compact, ending in a line break) for a port's result: port,
// device, ok, error (the outcome's code, null when ok), message, config, before (write
// and dry run only) and ms.
QByteArray ResultJsonLine(const PortResult& result, Language language);

// One line for a port of the survey: port, device, state.
QByteArray StatusJsonLine(const PortStatus& status);
