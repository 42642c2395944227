#pragma once

#include "config/ModuleConfig.h"
#include "sim/AirOptions.h"
#include "sim/SimClock.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <random>
#include <utility>
#include <vector>

namespace sim {

// A module as the air sees it: where it listens, and how a packet reaches its UART.
class AirMember {
public:
    virtual ModuleConfig configuration() const = 0;
    // A packet whose last bit is in at arrival; called from another module's thread.
    virtual void hear(std::vector<std::uint8_t> packet, SimClock::time_point arrival) = 0;

protected:
    ~AirMember() = default;
};

// The air shared by modules: a packet one module sends reaches every other module on the
// same band and channel, as the channel's configuration stands when it is sent. One
// packet at a time is on a channel's air; each takes its air time at the air rate, and
// arrives the set latency after its last bit. Loss and corruption are drawn for each
// receiver from the sender's own generator, seeded in the order the modules joined, so
// that a run repeats whatever the other modules do. Safe to use from any thread.
class Air {
public:
    explicit Air(AirOptions options);

    const AirOptions& options() const { return m_options; }

    void join(AirMember& member);
    void leave(AirMember& member);
    // Whether two or more modules are on the air; a module alone echoes instead.
    bool shared() const;

    // The packet goes on the air once it is complete at readyAt and the channel is free.
    // When its last bit is off the air.
    SimClock::time_point send(const AirMember& sender, const std::vector<std::uint8_t>& packet,
                              SimClock::time_point readyAt);

private:
    struct Member {
        AirMember* module;
        std::mt19937_64 random;
    };

    const AirOptions m_options;
    mutable std::mutex m_mutex;
    std::vector<Member> m_members;
    std::size_t m_joined = 0;
    // When each channel's air is free again, by band code and channel.
    std::map<std::pair<std::uint8_t, std::uint8_t>, SimClock::time_point> m_channelFreeAt;
};

} // namespace sim
