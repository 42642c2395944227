#pragma once

#include "cli/run/PortResult.h"
#include "cli/run/PortSurvey.h"
#include "texts/Language.h"

#include <QString>

#include <vector>

// A port's result for a person: the port, its device and the message on one line; after a
// success the configuration follows, a field a line, and a write marks what it changed.
QString ResultBlock(const PortResult& result, Language language);

// "[2/4] COM3: Config succeeded!", for the progress of a run over several ports.
QString ProgressLine(const PortResult& result, int finished, int total, Language language);

// The ports of the survey, a line each: name, device and state in columns as wide as their
// widest entry.
QString StatusTable(const std::vector<PortStatus>& statuses, Language language);
