#pragma once

#include "cli/Language.h"
#include "cli/PortTask.h"

#include <vector>

// Reads a plan: a header row that names the columns (port, and the options of write without
// their dashes: band, channel, …), then one row per port with that port's values; an empty
// cell leaves its field as the module has it. Every value goes through the same checks as
// on the command line. Throws a UsageError naming the line and column of the first thing it
// cannot take.
std::vector<PortTask> ReadPlan(const QString& path, const Language& language);
