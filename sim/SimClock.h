#pragma once

#include <chrono>
#include <cstdint>

namespace sim {

// Every time the simulator keeps or models is on this clock.
using SimClock = std::chrono::steady_clock;

// One byte from the program, stamped when the simulator read it.
struct ReceivedByte {
    std::uint8_t value;
    SimClock::time_point arrival;
};

} // namespace sim
