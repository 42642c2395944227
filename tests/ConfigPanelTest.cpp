// The configuration panel driven by the user: bands clamp channels, the frequency follows,
// and every change rebuilds the configuration text and ends the test mode.
#include "tests/support/DialogFixture.h"

#include "config/BandTable.h"

namespace {

using ConfigPanelTest = DialogTest;

// Returns the two characters after the first two of the configuration text; in these tests they
// hold the channel in hex, so channel 200 shows as C8 in "04C80004080001" and channel 93 as 5D.
QString ChannelDigits(const QString& configText)
{
    // QString::mid returns a shorter or empty string when the text is too short, so a malformed
    // text makes the comparison fail instead of crashing the test.
    return configText.mid(2, 2);
}

// Choosing 900M turns channel 200 (C8) into 93 (5D) and changes the leading band digits from 04 to
// 09; going back to 400M restores 04 but leaves the channel at 93.
TEST_F(ConfigPanelTest, ABandChangeClampsTheChannelAndKeepsItOnTheWayBack)
{
    addModule();
    openWindow();

    choose(IDC_CHANNEL, 200);
    EXPECT_EQ(configText(), "04C80004080001");
    choose(IDC_BAND, 3); // 900M
    // The 900M list ends below 200, so the panel moves the channel to 93 instead of leaving it
    // empty or rejecting the band.
    EXPECT_EQ(listText(IDC_CHANNEL), "93");
    EXPECT_EQ(frequency(), "927.89 MHz");
    EXPECT_EQ(configText(), "095D0004080001");
    choose(IDC_BAND, 1); // 400M again
    EXPECT_EQ(listText(IDC_CHANNEL), "93");
    // The clamp is not undone: 93 stays, even though 200 was valid in 400M before.
    EXPECT_EQ(ChannelDigits(configText()), "5D");
    EXPECT_EQ(configText().left(2), "04");
}

// Channel 100 exists in the 300M list, so it is kept as it is, and only the band part of the
// frequency moves: 429.99 becomes 329.99 MHz, and the text holds 100 as 64.
TEST_F(ConfigPanelTest, AChannelInsideTheNewBandStays)
{
    addModule();
    openWindow();

    choose(IDC_CHANNEL, 100);
    EXPECT_EQ(frequency(), "429.99 MHz");
    choose(IDC_BAND, 0); // 300M
    EXPECT_EQ(listText(IDC_CHANNEL), "100");
    EXPECT_EQ(frequency(), "329.99 MHz");
    EXPECT_EQ(configText(), "03640004080001");
}

// A key press on a closed list moves the selection, and the panel treats that like a choice made
// with the mouse: Down moves baud from 9600 to 19200 (code 04 to 05), and Up moves channel 110
// (6E) to 109 (6D).
TEST_F(ConfigPanelTest, UpAndDownOnAClosedListAreTheUsersChoice)
{
    addModule();
    openWindow();

    pressKey(IDC_BAUD, Qt::Key_Down);
    EXPECT_EQ(listText(IDC_BAUD), "19200");
    EXPECT_EQ(configText(), "046E0005080001");
    pressKey(IDC_CHANNEL, Qt::Key_Up);
    // The expected frequencies are 0.3 MHz apart per channel: 110 gives 432.99 and 109 gives
    // 432.69.
    EXPECT_EQ(frequency(), "432.69 MHz");
    EXPECT_EQ(ChannelDigits(configText()), "6D");
}

// The cases run in order on one window, so each expected text also carries every earlier change;
// reordering them would break the expectations.
TEST_F(ConfigPanelTest, EachListWritesItsCodeIntoTheText)
{
    addModule();
    openWindow();

    // One choice: the list, the entry index to pick, and the whole text expected afterwards.
    struct Case {
        int list;
        int entry;
        const char* text;
    };
    // Baud entry 9 writes 0A and entry 0 writes 01 into the same two digits; data bits, parity and
    // stop bits each own a later pair, and band entry 2 writes 08 at the front.
    for (const Case& c : {Case{IDC_BAUD, 9, "046E000A080001"}, Case{IDC_DATA_BITS, 1, "046E000A090001"},
                          Case{IDC_PARITY, 2, "046E000A090201"}, Case{IDC_STOP_BITS, 1, "046E000A090202"},
                          Case{IDC_BAND, 2, "086E000A090202"}, Case{IDC_BAUD, 0, "086E0001090202"}}) {
        choose(c.list, c.entry);
        EXPECT_EQ(configText(), c.text) << "list " << c.list << " entry " << c.entry;
    }
}

// Names one list change that must end the test mode; the name becomes the test's name.
struct ChangeCase {
    const char* name;
    int list;
    int entry;
};

// Gives gtest the case's name; PrintToStringParamName turns it into the test name, so each name
// must be unique and made only of letters and digits.
void PrintTo(const ChangeCase& c, std::ostream* out)
{
    *out << c.name;
}

class TestModeChangeTest : public ConfigPanelTest, public testing::WithParamInterface<ChangeCase> {};

// The test mode is entered at 38400 baud so that the line visibly differs from kConfigurationMode;
// after the change the line, the check box and the enabled buttons must all be back.
TEST_P(TestModeChangeTest, AnyChangeInTheTestModeReturnsTheLineToConfigurationMode)
{
    sim::ModuleSimulator& module = addModule();
    openWindow();
    choose(IDC_BAUD, 6); // 38400
    click(IDC_COMM_TEST);
    ASSERT_TRUE(button(IDC_COMM_TEST)->isChecked());
    // ASSERT stops the test here, because if the test mode never set the line, the later return to
    // kConfigurationMode would prove nothing.
    ASSERT_EQ(lineOf(module)->baudRate, 38400u);

    choose(GetParam().list, GetParam().entry);
    EXPECT_FALSE(button(IDC_COMM_TEST)->isChecked());
    EXPECT_EQ(*lineOf(module), kConfigurationMode);
    EXPECT_TRUE(item(IDC_CONFIG)->isEnabled());
    EXPECT_FALSE(item(IDC_SEND)->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Lists, TestModeChangeTest,
                         testing::Values(ChangeCase{"Baud", IDC_BAUD, 7}, ChangeCase{"Band", IDC_BAND, 0},
                                         ChangeCase{"StopBits", IDC_STOP_BITS, 0}),
                         testing::PrintToStringParamName());

// Taking focus away from the channel list is enough to end the test mode, but the configuration
// text and the frequency (channel 110, 432.99 MHz) stay as they were.
TEST_F(ConfigPanelTest, LeavingTheChannelListEndsTheTestModeAndKeepsTheText)
{
    sim::ModuleSimulator& module = addModule();
    openWindow();
    click(IDC_COMM_TEST);
    // Taken after the click, so the comparison covers only what the focus loss does.
    const QString before = configText();

    // The list gets focus first so that Tab sends it a real focus-out.
    item(IDC_CHANNEL)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(item(IDC_CHANNEL), Qt::Key_Tab);

    EXPECT_FALSE(button(IDC_COMM_TEST)->isChecked());
    EXPECT_EQ(configText(), before);
    EXPECT_EQ(frequency(), "432.99 MHz");
    EXPECT_EQ(*lineOf(module), kConfigurationMode);
}

// Opening the popup moves Qt's keyboard focus into the popup's view, and that must not count as
// leaving the list; the test mode stays on.
TEST_F(ConfigPanelTest, OpeningTheChannelListIsNoLossOfFocus)
{
    addModule();
    openWindow();
    click(IDC_COMM_TEST);

    item(IDC_CHANNEL)->setFocus(Qt::TabFocusReason);
    list(IDC_CHANNEL)->showPopup();
    EXPECT_TRUE(button(IDC_COMM_TEST)->isChecked());
    list(IDC_CHANNEL)->hidePopup();
}

// Texts that only a module or a fault could put there: the window neither breaks nor
// keeps a text that differs from what the lists show.
struct AppliedTextCase {
    const char* name;
    const char* applied;
    // shownAfter is the text expected after applying, or null when the applied text must stay
    // exactly as typed.
    const char* shownAfter; // null: the text is ignored
    const char* band;
    const char* channel;
    const char* baud;
};

void PrintTo(const AppliedTextCase& c, std::ostream* out)
{
    *out << c.name;
}

class AppliedTextTest : public ConfigPanelTest, public testing::WithParamInterface<AppliedTextCase> {};

// The text is typed into the edit field directly, bypassing the lists, and then applied;
// afterwards the text and the band, channel and baud lists must agree.
TEST_P(AppliedTextTest, LeavesTextAndListsInStep)
{
    const AppliedTextCase& c = GetParam();
    addModule();
    ConfigDialog& dialog = openWindow();

    // qobject_cast gives null if the control is not a QLineEdit, which would crash the test here
    // rather than fail it.
    qobject_cast<QLineEdit*>(item(IDC_CONFIG_TEXT))->setText(QString::fromUtf8(c.applied));
    dialog.ApplyConfigText();
    EXPECT_EQ(configText(), QString::fromUtf8(c.shownAfter ? c.shownAfter : c.applied));
    EXPECT_EQ(listText(IDC_BAND), c.band);
    EXPECT_EQ(listText(IDC_CHANNEL), c.channel);
    EXPECT_EQ(listText(IDC_BAUD), c.baud);
}

// A wrong length or an empty text is left as typed, and the lists keep their defaults. Lower case
// is shown in upper case. An unknown band, or a baud code of zero or above the list, falls back to
// 04 or 04. A channel too high for its band is clamped (C8 to 5D in 900M, FF to A0 in 300M).
// Characters that are not hex read as zero.
INSTANTIATE_TEST_SUITE_P(
    Texts, AppliedTextTest,
    testing::Values(AppliedTextCase{"OneDigitShort", "046E000408000", nullptr, "400M", "110", "9600 "},
                    AppliedTextCase{"OneDigitLong", "046E00040800011", nullptr, "400M", "110", "9600 "},
                    AppliedTextCase{"Empty", "", nullptr, "400M", "110", "9600 "},
                    AppliedTextCase{"LowerCase", "046e0004080001", "046E0004080001", "400M", "110", "9600 "},
                    AppliedTextCase{"UnknownBand", "056E0004080001", "046E0004080001", "400M", "110", "9600 "},
                    AppliedTextCase{"BaudCodeAboveTheList", "046E000B080001", "046E0004080001", "400M", "110", "9600 "},
                    AppliedTextCase{"BaudCodeZero", "046E0000080001", "046E0004080001", "400M", "110", "9600 "},
                    AppliedTextCase{"ChannelAbove900M", "09C8000A080001", "095D000A080001", "900M", "93", "115200"},
                    AppliedTextCase{"ChannelAbove300M", "03FF0001080001", "03A00001080001", "300M", "160", "1200"},
                    // G reads as 0: band 00 → 400M
                    AppliedTextCase{"NotHexInTheBand", "0G6E0004080001", "046E0004080001", "400M", "110", "9600 "},
                    AppliedTextCase{"SpaceInTheChannel", "04 A0004080001", "040A0004080001", "400M", "10", "9600 "},
                    AppliedTextCase{"NoHexAtAll", "ZZZZZZZZZZZZZZ", "04000004080001", "400M", "0", "9600 "},
                    AppliedTextCase{"AllBitsSet", "FFFFFFFFFFFFFF", "04FF0004080001", "400M", "255", "9600 "}),
    testing::PrintToStringParamName());

} // namespace
