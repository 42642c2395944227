#pragma once

#include "cli/request/LinkOptions.h"
#include "cli/run/PortResult.h"
#include "link/LinkStatistics.h"

#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <vector>

// The two ends of a link test, each with its module's configuration as read: the first
// sends to the second, and with both the second to the first too.
using LinkEnds = std::array<PortResult, 2>;

// Runs the link test: each end on a thread of its own opens its port at its module's UART
// settings, sends its packets paced at the interval (or its line's rate, whichever is
// slower) and reads what comes from the other. A direction ends when all its packets are in,
// or when nothing came for quietLimit after its last packet was out. An end that cannot be
// opened or set, or goes away, gets that outcome and stops the test; so does an
// interruption. progress is called on the calling thread about five times a second with the
// figures so far. The figures of A to B, and of B to A with both.
std::vector<linktest::DirectionSummary>
RunLinkTest(LinkEnds& ends, const LinkOptions& options, std::chrono::milliseconds quietLimit,
            const std::atomic<bool>& interrupted,
            const std::function<void(const std::vector<linktest::DirectionSummary>&)>& progress);

// The most a direction carries, in bytes per second: the slower of its two UARTs, and its
// share of the air when the air rate is known (half of it when both directions send).
double DirectionLimit(const PortResult& from, const PortResult& to, const LinkOptions& options);
