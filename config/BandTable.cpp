#include "config/BandTable.h"

#include <charconv>
#include <cmath>
#include <limits>

const std::array<BandInfo, 4> g_bandTable{{
    {300.000153, 0, 160},
    {399.999939, 0, 255},
    {799.999878, 0, 255},
    {900.000061, 0, 93},
}};

int ClampChannel(const BandInfo& band, int channel)
{
    if (channel < band.lowestChannel)
        return band.lowestChannel;
    if (channel > band.highestChannel)
        return band.highestChannel;
    return channel;
}

double ChannelFrequency(const BandInfo& band, int channel)
{
    return band.baseFrequency + static_cast<double>(channel - band.lowestChannel) * kChannelStep;
}

std::string FormatFrequency(double megahertz)
{
    // Not printf: the Qt application object takes the user's locale, and "%.2f" would then
    // show a decimal comma in many of them. to_chars always writes a point and rounds to nearest.
    char text[std::numeric_limits<double>::max_exponent10 + 8];
    const auto end = std::to_chars(text, text + sizeof text, megahertz, std::chars_format::fixed, 2).ptr;
    return std::string(text, end) + " MHz";
}

std::optional<BandChannel> ChannelAt(double megahertz)
{
    if (!std::isfinite(megahertz))
        return std::nullopt;
    for (std::size_t row = 0; row < g_bandTable.size(); ++row) {
        const BandInfo& band = g_bandTable[row];
        const double steps = std::round((megahertz - band.baseFrequency) / kChannelStep);
        if (steps < 0 || steps > band.highestChannel - band.lowestChannel)
            continue;
        const int channel = band.lowestChannel + static_cast<int>(steps);
        if (std::abs(ChannelFrequency(band, channel) - megahertz) > kChannelStep / 2)
            continue;
        return BandChannel{row, channel};
    }
    return std::nullopt;
}
