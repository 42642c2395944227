#pragma once

#include "cli/run/PortResult.h"

#include <functional>
#include <vector>

// Runs every job at once, each on a thread of its own, and hands each result to finished
// on the calling thread as its job ends. A job whose thread cannot be started runs on the
// calling thread. The results come back in the order of the jobs.
std::vector<PortResult> RunAtOnce(const std::vector<std::function<PortResult()>>& jobs,
                                  const std::function<void(const PortResult&)>& finished);
