// The line settings of the test mode, from the panel's list texts and entries.
#include "terminal/TestModeSettings.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// One panel state and the line settings the test mode must read from it; name doubles as the
// test's name.
struct PanelCase {
    const char* name;
    const char* baud;
    const char* dataBits;
    // Index of the chosen parity entry: 0 gives None, 1 Odd, 2 Even, and -1 or 3 fall back to
    // None.
    int parityEntry;
    // Index of the chosen stop bits entry: 0 gives One, 1 Two, and -1 or 2 fall back to One.
    int stopBitsEntry;
    LineSettings settings;
};

// testing::PrintToStringParamName below uses this text as the test name, so each name must be
// unique and fit gtest's name rules.
void PrintTo(const PanelCase& c, std::ostream* os)
{
    *os << c.name;
}

class TestModeSettingsTest : public testing::TestWithParam<PanelCase> {};

TEST_P(TestModeSettingsTest, ReadsThePanel)
{
    const PanelCase& c = GetParam();
    EXPECT_EQ(TestModeSettings(c.baud, c.dataBits, c.parityEntry, c.stopBitsEntry), c.settings);
}

INSTANTIATE_TEST_SUITE_P(
    Panels, TestModeSettingsTest,
    testing::Values(
        PanelCase{"ListTextWithATrailingBlank", "9600 ", "8", 0, 0, {9600, 8, Parity::None, StopBits::One}},
        PanelCase{"OddParity", "115200", "9", 1, 0, {115200, 9, Parity::Odd, StopBits::One}},
        PanelCase{"EvenParityTwoStopBits", "1200", "8", 2, 1, {1200, 8, Parity::Even, StopBits::Two}},
        PanelCase{"LeadingBlanks", " 28800", " 8", 0, 0, {28800, 8, Parity::None, StopBits::One}},
        PanelCase{
            "DigitsUpToTheFirstOtherCharacter", "4800baud", "8bits", 0, 0, {4800, 8, Parity::None, StopBits::One}},
        PanelCase{"NoDigits", "", "x", 0, 0, {0, 0, Parity::None, StopBits::One}},
        // No entry chosen, or one past the list: the first entry's code.
        PanelCase{"EntriesOutsideTheLists", "9600 ", "8", -1, 2, {9600, 8, Parity::None, StopBits::One}},
        PanelCase{"ParityPastTheList", "9600 ", "8", 3, -1, {9600, 8, Parity::None, StopBits::One}}),
    testing::PrintToStringParamName());

} // namespace
