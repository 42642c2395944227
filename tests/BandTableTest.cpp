// The bands, channel clamping and the frequency display.
#include "config/BandTable.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <limits>
#include <optional>
#include <ostream>
#include <string>

namespace {

enum BandIndex { Band300M, Band400M, Band800M, Band900M };

std::string Display(BandIndex band, int channel)
{
    return FormatFrequency(ChannelFrequency(g_bandTable[band], channel));
}

struct FrequencyCase {
    const char* name;
    BandIndex band;
    int channel;
    const char* display;
};

// Cases are shown, and named in the test list, by their names.
void PrintTo(const FrequencyCase& c, std::ostream* os)
{
    *os << c.name;
}

class FrequencyDisplay : public testing::TestWithParam<FrequencyCase> {};

TEST_P(FrequencyDisplay, ShowsMegahertzWithTwoDecimals)
{
    EXPECT_EQ(Display(GetParam().band, GetParam().channel), GetParam().display);
}

INSTANTIATE_TEST_SUITE_P(Channels, FrequencyDisplay,
                         testing::Values(FrequencyCase{"Lowest300M", Band300M, 0, "300.00 MHz"},
                                         FrequencyCase{"Lowest400M", Band400M, 0, "400.00 MHz"},
                                         FrequencyCase{"Lowest800M", Band800M, 0, "800.00 MHz"},
                                         FrequencyCase{"Lowest900M", Band900M, 0, "900.00 MHz"},
                                         FrequencyCase{"Highest300M", Band300M, 160, "347.99 MHz"},
                                         FrequencyCase{"Highest400M", Band400M, 255, "476.48 MHz"},
                                         FrequencyCase{"Highest800M", Band800M, 255, "876.48 MHz"},
                                         FrequencyCase{"Highest900M", Band900M, 93, "927.89 MHz"},
                                         FrequencyCase{"DefaultChannel400M", Band400M, 110, "432.99 MHz"},
                                         // The value closest to a rounding boundary of all channels.
                                         FrequencyCase{"NearestToRounding400M", Band400M, 204, "461.18 MHz"},
                                         // 0.3 MHz steps would show 321.30 here.
                                         FrequencyCase{"Channel71In300M", Band300M, 71, "321.29 MHz"},
                                         FrequencyCase{"Channel10In900M", Band900M, 10, "903.00 MHz"},
                                         FrequencyCase{"Channel100In300M", Band300M, 100, "329.99 MHz"}),
                         testing::PrintToStringParamName());

struct ClampCase {
    const char* name;
    BandIndex band;
    int channel;
    int clamped;
};

void PrintTo(const ClampCase& c, std::ostream* os)
{
    *os << c.name;
}

class ChannelClamp : public testing::TestWithParam<ClampCase> {};

TEST_P(ChannelClamp, KeepsTheChannelInsideTheBand)
{
    EXPECT_EQ(ClampChannel(g_bandTable[GetParam().band], GetParam().channel), GetParam().clamped);
}

INSTANTIATE_TEST_SUITE_P(
    Channels, ChannelClamp,
    testing::Values(
        // An empty channel list hands over -1.
        ClampCase{"NoSelection300M", Band300M, -1, 0}, ClampCase{"NoSelection900M", Band900M, -1, 0},
        ClampCase{"MostNegative", Band400M, INT_MIN, 0}, ClampCase{"Highest300M", Band300M, 160, 160},
        ClampCase{"Above300M", Band300M, 161, 160}, ClampCase{"Channel255In300M", Band300M, 255, 160},
        ClampCase{"Channel100In300M", Band300M, 100, 100}, ClampCase{"Highest400M", Band400M, 255, 255},
        ClampCase{"Above400M", Band800M, 256, 255}, ClampCase{"Highest900M", Band900M, 93, 93},
        ClampCase{"Channel200In900M", Band900M, 200, 93}, ClampCase{"MostPositive", Band900M, INT_MAX, 93}),
    testing::PrintToStringParamName());

// No band of the table starts above channel 0, so a made-up one shows that the range and the
// frequency count from the band's own lowest channel.
TEST(BandTable, BandWithRaisedLowestChannel)
{
    const BandInfo band{100.0, 10, 20};

    EXPECT_EQ(ClampChannel(band, -1), 10);
    EXPECT_EQ(ClampChannel(band, 9), 10);
    EXPECT_EQ(ClampChannel(band, 15), 15);
    EXPECT_EQ(ClampChannel(band, 21), 20);
    EXPECT_EQ(FormatFrequency(ChannelFrequency(band, 10)), "100.00 MHz");
    EXPECT_EQ(FormatFrequency(ChannelFrequency(band, 20)), "103.00 MHz");
}

// The step is not 0.3 MHz: across every channel of every band 491 displays would differ.
TEST(BandTable, ChannelStepDecidesTheLastDigit)
{
    int channels = 0;
    int differing = 0;
    for (const BandInfo& band : g_bandTable) {
        for (int channel = band.lowestChannel; channel <= band.highestChannel; ++channel) {
            const double withPlainStep = band.baseFrequency + (channel - band.lowestChannel) * 0.3;
            ++channels;
            if (FormatFrequency(ChannelFrequency(band, channel)) != FormatFrequency(withPlainStep))
                ++differing;
        }
    }
    EXPECT_EQ(channels, 767);
    EXPECT_EQ(differing, 491);
}

// A Qt application takes the user's locale at start, so the display must not pick up a
// decimal comma from it.
TEST(BandTable, DisplayKeepsTheDecimalPointInEveryLocale)
{
    const char* const commaLocales[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "ru_RU.UTF-8"};
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    bool switched = false;
    for (const char* name : commaLocales) {
        if (std::setlocale(LC_NUMERIC, name) != nullptr) {
            switched = true;
            break;
        }
    }
    if (!switched)
        GTEST_SKIP() << "no locale with a decimal comma is installed";

    const std::string display = Display(Band400M, 110);
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_EQ(display, "432.99 MHz");
}

// What a user types is the shown frequency: its two decimals lead back to the channel.
TEST(ChannelAt, EveryShownFrequencyLeadsBackToItsChannel)
{
    for (std::size_t row = 0; row < g_bandTable.size(); ++row) {
        const BandInfo& band = g_bandTable[row];
        for (int channel = band.lowestChannel; channel <= band.highestChannel; ++channel) {
            const std::string shown = FormatFrequency(ChannelFrequency(band, channel));
            const std::optional<BandChannel> found = ChannelAt(std::stod(shown));
            ASSERT_TRUE(found) << shown;
            EXPECT_EQ(found->band, row) << shown;
            EXPECT_EQ(found->channel, channel) << shown;
        }
    }
}

TEST(ChannelAt, NoChannelOutsideTheBands)
{
    for (const double megahertz :
         {0.0, 299.8, 348.2, 350.0, 399.8, 476.7, 800.0 - 0.2, 876.7, 899.8, 928.1, 1e300, -432.99,
          std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
        EXPECT_FALSE(ChannelAt(megahertz)) << megahertz;
}

// Within half a step either way of a channel's frequency, that channel.
TEST(ChannelAt, RoundsToTheNearestChannel)
{
    const std::optional<BandChannel> found = ChannelAt(432.99 + kChannelStep * 0.45);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->band, std::size_t{Band400M});
    EXPECT_EQ(found->channel, 110);
    EXPECT_EQ(ChannelAt(432.99 - kChannelStep * 0.45)->channel, 110);
}

} // namespace
