#pragma once

#include "cli/request/PortTask.h"
#include "texts/Language.h"

#include <atomic>
#include <cstddef>
#include <vector>

// Reads a plan, from a file or from standard input ("-"): a header row that names the
// columns (port, and the options of write without their dashes: band, channel, …), then
// one row per port with that port's values; an empty cell leaves its field as the module
// has it. Every value goes through the same checks as on the command line. Throws a
// UsageError naming the line and column of the first thing it cannot take, and stops
// reading there; a plan over kPlanMaxRows rows or kPlanMaxBytes bytes is refused.
std::vector<PortTask> ReadPlan(const QString& path, Language language, const std::atomic<bool>& interrupted);

// A plan for more ports than this could not be worked on at once anyway.
constexpr std::size_t kPlanMaxRows = 10000;
