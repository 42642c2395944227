#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

struct BandInfo {
    double baseFrequency; // MHz, the band's lowest channel
    std::uint8_t lowestChannel;
    std::uint8_t highestChannel;
};

// One row per entry of the band list: 300M, 400M, 800M, 900M.
extern const std::array<BandInfo, 4> g_bandTable;

// Channels lie this far apart in every band. It is not 0.3: the displays depend on it.
inline constexpr double kChannelStep = 0.2999267578;

int ClampChannel(const BandInfo& band, int channel);
double ChannelFrequency(const BandInfo& band, int channel);
std::string FormatFrequency(double megahertz); // two decimals and " MHz", whatever the locale

// A channel of one band: the band's row in g_bandTable, and the channel number.
struct BandChannel {
    std::size_t band;
    int channel;
};

// The band and channel whose frequency lies within half a step of megahertz; none when no
// band has such a channel.
std::optional<BandChannel> ChannelAt(double megahertz);
