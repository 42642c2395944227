#pragma once

#include <array>
#include <cstdint>
#include <string>

struct BandInfo {
    double baseFrequency; // MHz, the band's lowest channel
    std::uint8_t lowestChannel;
    std::uint8_t highestChannel;
};

// One row per entry of the band list: 300M, 400M, 800M, 900M.
extern const std::array<BandInfo, 4> g_bandTable;

// The band whose channel range and frequencies are in force; all zero until a band is loaded.
extern BandInfo g_currentBand;

// Channels lie this far apart in every band. It is not 0.3: the displays depend on it.
inline constexpr double kChannelStep = 0.2999267578;

int ClampChannel(const BandInfo& band, int channel);
double ChannelFrequency(const BandInfo& band, int channel);
std::string FormatFrequency(double megahertz); // two decimals and " MHz", whatever the locale
