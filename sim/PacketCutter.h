#pragma once

#include "sim/FrameGatherer.h"
#include "sim/SimClock.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace sim {

// A packet for the air, complete at readyAt.
struct AirPacket {
    std::vector<std::uint8_t> bytes;
    SimClock::time_point readyAt;
};

// Cuts the data from the UART into packets for the air, as the module's radio does: a
// packet ends when it holds the most the radio sends at once, or when the UART falls quiet
// for the pause.
class PacketCutter {
public:
    // The packets that byte completes: the one before a pause, and a full one.
    std::vector<AirPacket> add(LineByte byte, std::size_t packetSize, SimClock::duration pause);

    // The packet whose pause has passed by now.
    std::optional<AirPacket> takeQuiet(SimClock::time_point now);
    std::optional<SimClock::time_point> quietDeadline() const;

private:
    std::vector<std::uint8_t> m_bytes;
    SimClock::time_point m_quietAt; // when the pending bytes make a packet
};

} // namespace sim
