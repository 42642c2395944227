/*
 * Moves packets between joined modules under one mutex. send books the sender's channel, then
 * hands each other member on that band and channel its own copy, unless a draw loses or corrupts
 * it. hear is called with the mutex held, so it must not call back into this Air.
 */
#include "sim/Air.h"

#include <algorithm>

namespace sim {

namespace {

bool SameChannel(const ModuleConfig& a, const ModuleConfig& b)
{
    return a[BandCodeField] == b[BandCodeField] && a[ChannelField] == b[ChannelField];
}

bool Draw(std::mt19937_64& random, double percent)
{
    return std::uniform_real_distribution<double>(0, 100)(random) < percent;
}

} // namespace

Air::Air(AirOptions options)
    : m_options(options)
{
}

void Air::join(AirMember& member)
{
    const std::lock_guard lock(m_mutex);
    // m_joined only grows, so with seed 1 the first module draws from 1 and the second from 2, and
    // a module that rejoins gets a fresh seed.
    m_members.push_back({&member, std::mt19937_64(m_options.seed + m_joined++)});
}

void Air::leave(AirMember& member)
{
    const std::lock_guard lock(m_mutex);
    std::erase_if(m_members, [&member](const Member& m) { return m.module == &member; });
}

bool Air::shared() const
{
    const std::lock_guard lock(m_mutex);
    return m_members.size() > 1;
}

SimClock::time_point Air::send(const AirMember& sender, const std::vector<std::uint8_t>& packet,
                               SimClock::time_point readyAt)
{
    const std::lock_guard lock(m_mutex);
    const auto self
        = std::find_if(m_members.begin(), m_members.end(), [&sender](const Member& m) { return m.module == &sender; });
    // An unknown sender or an empty packet takes no air time and is heard by no one.
    if (self == m_members.end() || packet.empty())
        return readyAt;
    const ModuleConfig channel = sender.configuration();
    SimClock::time_point& freeAt = m_channelFreeAt[{channel[BandCodeField], channel[ChannelField]}];
    // Air time is 8 bits a byte over the air rate: 64 bytes at 9600 bps take about 53.3 ms.
    const auto airTime = std::chrono::duration_cast<SimClock::duration>(std::chrono::duration<double>(
        8.0 * static_cast<double>(packet.size()) / static_cast<double>(m_options.airRate)));
    // A packet ready at 80 ms on a channel free at 100 ms goes on at 100, is off at about 153.3,
    // and arrives at 163.3 with 10 ms latency.
    freeAt = std::max(freeAt, readyAt) + airTime;
    const SimClock::time_point arrival = freeAt + m_options.latency;

    for (Member& member : m_members) {
        if (member.module == &sender || !SameChannel(member.module->configuration(), channel))
            continue;
        std::mt19937_64& random = self->random;
        if (Draw(random, m_options.lossPercent))
            continue;
        std::vector<std::uint8_t> received = packet;
        if (Draw(random, m_options.corruptPercent)) {
            std::uint8_t& byte = received[std::uniform_int_distribution<std::size_t>(0, received.size() - 1)(random)];
            // XOR with a value from 1 to 255 always changes the chosen byte.
            byte ^= static_cast<std::uint8_t>(std::uniform_int_distribution<int>(1, 255)(random));
        }
        member.module->hear(std::move(received), arrival);
    }
    return freeAt;
}

} // namespace sim
