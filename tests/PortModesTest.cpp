// The port and the two operating modes: line settings, captions and button states.
#include "tests/support/DialogFixture.h"

#include "serial/SerialPort.h"

namespace {

// Enabled: Config, Read, Send, AutoRepeat, Display Time, the mode box; and the mode box's check.
struct Buttons {
    // The fields follow the order in the comment above. commTestChecked is the mode box's check
    // state, while commTest is whether the box is enabled.
    bool config, read, send, autoRepeat, displayTime, commTest, commTestChecked;
    // The defaulted == lets EXPECT_EQ compare a whole set at once, and PrintTo below shows each
    // field when they differ.
    bool operator==(const Buttons&) const = default;
};

void PrintTo(const Buttons& b, std::ostream* out)
{
    *out << "config " << b.config << " read " << b.read << " send " << b.send << " autoRepeat " << b.autoRepeat
         << " displayTime " << b.displayTime << " commTest " << b.commTest << " checked " << b.commTestChecked;
}

class PortModesTest : public DialogTest {
protected:
    Buttons buttons() const
    {
        // The braces fill Buttons by position, so the order of these reads must match the order of
        // its fields.
        return {item(IDC_CONFIG)->isEnabled(),       item(IDC_READ)->isEnabled(),
                item(IDC_SEND)->isEnabled(),         item(IDC_AUTO_REPEAT)->isEnabled(),
                item(IDC_DISPLAY_TIME)->isEnabled(), item(IDC_COMM_TEST)->isEnabled(),
                button(IDC_COMM_TEST)->isChecked()};
    }
};

// In configuration mode Config, Read and the mode box are enabled and the box is unchecked.
// kTestButtons is the reverse for the terminal buttons, with the box checked.
constexpr Buttons kConfigurationButtons{true, true, false, false, false, true, false};
constexpr Buttons kTestButtons{false, false, true, true, true, true, true};

// Once the box is checked, the line carries the chosen 28800 baud and two stop bits beside 8 data
// bits and no parity. Unchecking it puts the line back to kConfigurationMode and shows no message.
TEST_F(PortModesTest, TheModeBoxSwitchesLineAndButtons)
{
    sim::ModuleSimulator& module = addModule();
    openWindow();
    choose(IDC_BAUD, 5);      // 28800, a rate outside the classic table
    choose(IDC_STOP_BITS, 1); // two

    click(IDC_COMM_TEST);
    EXPECT_EQ(buttons(), kTestButtons);
    EXPECT_EQ(*lineOf(module), (LineSettings{28800, 8, Parity::None, StopBits::Two}));
    EXPECT_EQ(caption(IDC_OPEN_CLOSE), "关闭");

    click(IDC_COMM_TEST);
    EXPECT_EQ(buttons(), kConfigurationButtons);
    EXPECT_EQ(*lineOf(module), kConfigurationMode);
    EXPECT_TRUE(messages.empty());
}

TEST_F(PortModesTest, ClosingInTheTestModeLeavesTheModeCheckedAndReopeningClearsIt)
{
    sim::ModuleSimulator& module = addModule();
    openWindow();
    choose(IDC_BAUD, 9); // 115200
    click(IDC_COMM_TEST);

    click(IDC_OPEN_CLOSE);
    EXPECT_EQ(caption(IDC_OPEN_CLOSE), "打开");
    // Closed in test mode, every button is disabled, yet the box keeps its check.
    EXPECT_EQ(buttons(), (Buttons{false, false, false, false, false, false, true}));

    click(IDC_OPEN_CLOSE);
    EXPECT_EQ(caption(IDC_OPEN_CLOSE), "关闭");
    // Open clears the mode box but leaves the terminal's buttons as they were.
    EXPECT_EQ(buttons(), (Buttons{true, true, false, false, false, true, false}));
    EXPECT_EQ(*lineOf(module), kConfigurationMode);
}

// The entries are pairs of (list id, entry index) chosen before entering test mode. The two texts
// list each refused setting in that language.
struct RefusedCase {
    const char* name;
    std::vector<std::pair<int, int>> entries; // list, entry
    // What the device kept instead, under the fixed message.
    const char* chinese;
    const char* english;
};

// Each case is paired with a flag for whether the language is switched to English first, so every
// case runs in both languages.
class PortModesRefusalTest : public PortModesTest, public testing::WithParamInterface<std::tuple<RefusedCase, bool>> {};

TEST_P(PortModesRefusalTest, SettingsTheDeviceDoesNotKeepAreRefusedNamedAndClose)
{
    const auto& [c, english] = GetParam();
    addModule();
    openWindow();
    if (english)
        click(IDC_LANGUAGE);
    for (const auto& [list, entry] : c.entries)
        choose(list, entry);
    // Entering test mode applies the choices, but the device keeps 8 data bits and no parity. So
    // exactly one message comes, without an icon, and the port ends closed with only the box's
    // check left on.
    click(IDC_COMM_TEST);

    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, english ? "COM port config error!" : "串口设置出错!");
    EXPECT_EQ(messages[0].informativeText, QString::fromUtf8(english ? c.english : c.chinese));
    EXPECT_EQ(messages[0].icon, QMessageBox::NoIcon);
    EXPECT_EQ(caption(IDC_OPEN_CLOSE), english ? "Open" : "打开");
    EXPECT_EQ(buttons(), (Buttons{false, false, false, false, false, false, true}));
}

// Nine data bits cannot be expressed; a pseudo-terminal drops parity.
INSTANTIATE_TEST_SUITE_P(
    Settings, PortModesRefusalTest,
    testing::Combine(testing::Values(RefusedCase{"NineDataBits",
                                                 {{IDC_DATA_BITS, 1}},
                                                 "请求 9 位数据位，设备保持 8 位数据位",
                                                 "asked 9 data bits, the device keeps 8 data bits"},
                                     RefusedCase{"OddParity",
                                                 {{IDC_PARITY, 1}},
                                                 "请求 奇校验，设备保持 无校验",
                                                 "asked odd parity, the device keeps no parity"},
                                     RefusedCase{"EvenParity",
                                                 {{IDC_PARITY, 2}},
                                                 "请求 偶校验，设备保持 无校验",
                                                 "asked even parity, the device keeps no parity"},
                                     RefusedCase{"NineDataBitsAndOddParity",
                                                 {{IDC_DATA_BITS, 1}, {IDC_PARITY, 1}, {IDC_BAUD, 5}},
                                                 "请求 9 位数据位，设备保持 8 位数据位；请求 奇校验，设备保持 无校验",
                                                 "asked 9 data bits, the device keeps 8 data bits; "
                                                 "asked odd parity, the device keeps no parity"}),
                     testing::Bool()),
    [](const testing::TestParamInfo<std::tuple<RefusedCase, bool>>& tested) {
        // Names read like "OddParityEnglish" or "NineDataBitsChinese".
        return std::string(std::get<0>(tested.param).name) + (std::get<1>(tested.param) ? "English" : "Chinese");
    });

// Entry 7 gives 57600 baud on COM1 in test mode. Picking list entry 1 (COM2) then reopens on the
// second module in configuration mode.
TEST_F(PortModesTest, PickingAPortInTheTestModeReopensInConfigurationMode)
{
    sim::ModuleSimulator& first = addModule("COM1");
    sim::ModuleSimulator& second = addModule("COM2");
    openWindow();
    choose(IDC_BAUD, 7);
    click(IDC_COMM_TEST);
    ASSERT_EQ(lineOf(first)->baudRate, 57600u);

    choose(IDC_PORT, 1);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(caption(IDC_OPEN_CLOSE), "关闭");
    // Display Time keeps its state when the port changes.
    EXPECT_EQ(buttons(), (Buttons{true, true, false, false, true, true, false}));
    EXPECT_EQ(*lineOf(second), kConfigurationMode);

    // A second SerialPort on a device already open is refused as in use. So this open succeeding
    // shows that COM1 was closed.
    SerialPort other;
    EXPECT_TRUE(other.open(LocatePort("COM1"))) << "the first port was released";
}

TEST_F(PortModesTest, PickingAPortThatCannotOpenClosesTheOldOneAndNamesTheNew)
{
    addModule("COM1");
    linkMissing("COM3");
    openWindow();

    // Entry 2 is COM3, which fails to open. COM1 is closed as well, as the fresh open of it below
    // shows.
    choose(IDC_PORT, 2);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "打开COM3失败!");
    EXPECT_EQ(messages[0].icon, QMessageBox::Warning);
    EXPECT_EQ(caption(IDC_OPEN_CLOSE), "打开");
    EXPECT_FALSE(item(IDC_CONFIG)->isEnabled());
    SerialPort other;
    EXPECT_TRUE(other.open(LocatePort("COM1")));

    // Picking a port while none is open opens it.
    other.close();
    // Entry 0 is COM1. The message count stays at 1, so this open adds no message.
    choose(IDC_PORT, 0);
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(caption(IDC_OPEN_CLOSE), "关闭");
}

// The two-digit names, with nothing behind them, in either language.
struct MissingPortCase {
    const char* name;
    const char* port;
    // The entry is the list index, one below the number in the name: COM10 is 9 and COM12 is 11.
    int entry;
    bool english;
    const char* message;
    const char* caption;
};

void PrintTo(const MissingPortCase& c, std::ostream* out)
{
    *out << c.name;
}

class MissingPortTest : public PortModesTest, public testing::WithParamInterface<MissingPortCase> {};

TEST_P(MissingPortTest, PickingItWarnsOnceByNameAndLeavesThePortClosed)
{
    const MissingPortCase& c = GetParam();
    addModule("COM1");
    linkMissing(c.port);
    openWindow();
    if (c.english)
        click(IDC_LANGUAGE);

    choose(IDC_PORT, c.entry);
    // The list shows the picked name even though the open failed.
    EXPECT_EQ(listText(IDC_PORT), c.port);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, c.message);
    EXPECT_EQ(messages[0].icon, QMessageBox::Warning);
    EXPECT_EQ(messages[0].buttonCount, 1);
    EXPECT_EQ(messages[0].title, DisplayName());
    EXPECT_EQ(caption(IDC_OPEN_CLOSE), c.caption);
    // Every button is disabled and the box is unchecked, unlike a refusal after the port opened.
    EXPECT_EQ(buttons(), (Buttons{false, false, false, false, false, false, false}));
}

INSTANTIATE_TEST_SUITE_P(Ports, MissingPortTest,
                         testing::Values(MissingPortCase{"Com10Chinese", "COM10", 9, false, "打开COM10失败!", "打开"},
                                         MissingPortCase{"Com10English", "COM10", 9, true, "OpenCOM10Failed!", "Open"},
                                         MissingPortCase{"Com11Chinese", "COM11", 10, false, "打开COM11失败!", "打开"},
                                         MissingPortCase{"Com11English", "COM11", 10, true, "OpenCOM11Failed!", "Open"},
                                         MissingPortCase{"Com12Chinese", "COM12", 11, false, "打开COM12失败!", "打开"},
                                         MissingPortCase{"Com12English", "COM12", 11, true, "OpenCOM12Failed!",
                                                         "Open"}),
                         testing::PrintToStringParamName());

TEST_F(PortModesTest, TheModeBoxAfterAFailedStartUpRetriesTheOpen)
{
    linkMissing("COM1");
    openWindow();
    ASSERT_EQ(messages.size(), 1u);

    // With the start-up open failed, the box first shows the configuration error, then the failure
    // of the retried open. That makes three messages counting the start-up one.
    click(IDC_COMM_TEST);
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[1].text, "串口设置出错!");
    EXPECT_EQ(messages[2].text, "打开COM1失败!");
}

TEST_F(PortModesTest, APortHeldByAnotherProgramFailsToOpenAndSaysSo)
{
    sim::ModuleSimulator& module = addModule("COM1");
    // COM2 is a second name for the same device, and it is opened here before the window, so the
    // window's open of COM1 finds the device in use.
    links.push_back(std::make_unique<sim::PortLink>("COM2", module.devicePath()));
    SerialPort holder;
    ASSERT_TRUE(holder.open(LocatePort("COM2"))) << "the same device under another name";

    openWindow();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "打开COM1失败!");
    // The informative text says "另一个程序", that is "another program".
    EXPECT_TRUE(messages[0].informativeText.contains("另一个程序")) << messages[0].informativeText.toStdString();
    EXPECT_EQ(caption(IDC_OPEN_CLOSE), "打开");
}

} // namespace
