/*
 * Gathers UART bytes into one pending packet. add closes the packet on a pause or when it is full,
 * and takeQuiet closes it once the pause has elapsed with no new byte.
 */
#include "sim/PacketCutter.h"

#include <utility>

namespace sim {

std::vector<AirPacket> PacketCutter::add(LineByte byte, std::size_t packetSize, SimClock::duration pause)
{
    std::vector<AirPacket> packets;
    // A byte arriving after the pause first flushes the earlier packet, so the byte starts a new
    // one.
    if (std::optional<AirPacket> quiet = takeQuiet(byte.in))
        packets.push_back(std::move(*quiet));
    m_bytes.push_back(byte.value);
    m_quietAt = byte.in + pause;
    if (m_bytes.size() >= packetSize)
        packets.push_back({std::exchange(m_bytes, {}), byte.in});
    return packets;
}

std::optional<AirPacket> PacketCutter::takeQuiet(SimClock::time_point now)
{
    if (m_bytes.empty() || now < m_quietAt)
        return std::nullopt;
    return AirPacket{std::exchange(m_bytes, {}), m_quietAt};
}

std::optional<SimClock::time_point> PacketCutter::quietDeadline() const
{
    if (m_bytes.empty())
        return std::nullopt;
    return m_quietAt;
}

} // namespace sim
