#pragma once

#include "cli/request/LinkOptions.h"
#include "cli/run/PortResult.h"
#include "link/LinkCeilings.h"
#include "link/LinkStatistics.h"

#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <vector>

// The two ends of a link test, each with its module's configuration as read: the first
// sends to the second, and with both the second to the first too.
using LinkEnds = std::array<PortResult, 2>;

// What a link test came to: the figures of A to B, and of B to A with both; and for each
// end whether its device went away during the test.
struct LinkTestResult {
    std::vector<linktest::DirectionSummary> summaries;
    std::array<bool, 2> wentAway{};
};

// Runs the link test: each end on a thread of its own opens its port at its module's UART
// settings, sends its packets a sending period apart and reads what comes from the other. A
// direction ends when all its packets are in, or when nothing came for quietLimit after its
// last packet was out. An end that cannot be opened or set, or goes away, gets that outcome
// and stops the test; so does an interruption, and the packets still on their way then are
// in flight. progress is called on the calling thread about five times a second with the
// counts so far.
LinkTestResult RunLinkTest(LinkEnds& ends, const LinkOptions& options, std::chrono::milliseconds quietLimit,
                           const std::atomic<bool>& interrupted,
                           const std::function<void(const std::vector<linktest::DirectionSummary>&)>& progress);

// What bounds the link between the two ends' modules, at their UART settings.
linktest::LinkCeilings CeilingsOf(const LinkEnds& ends, const LinkOptions& options);
// From one packet of the sender's to the next: the interval given, else as fast as the link
// carries; never faster than the sender's UART.
std::chrono::steady_clock::duration SendingPeriod(const PortResult& sender, const LinkEnds& ends,
                                                  const LinkOptions& options);
