// The window as start-up leaves it, with the module present and with it missing.
#include "tests/support/DialogFixture.h"

#include <QHelpEvent>
#include <QToolTip>

namespace {

using StartupTest = DialogTest;

// The window, also while start-up runs inside its constructor.
ConfigDialog* TheWindow()
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<ConfigDialog*>(top))
            return window;
    }
    return nullptr;
}

TEST_F(StartupTest, WithModuleOnCom1TheWindowOpensTheChineseConfigurationMode)
{
    sim::ModuleSimulator& module = addModule();
    openWindow();

    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(caption(IDC_OPEN_CLOSE), "关闭");
    EXPECT_EQ(caption(IDC_CONFIG), "配置");
    EXPECT_EQ(caption(IDC_READ), "读取");
    EXPECT_EQ(caption(IDC_LABEL_BAND), "频段");
    EXPECT_TRUE(item(IDC_CONFIG)->isEnabled());
    EXPECT_TRUE(item(IDC_READ)->isEnabled());
    EXPECT_TRUE(item(IDC_COMM_TEST)->isEnabled());
    EXPECT_FALSE(button(IDC_COMM_TEST)->isChecked());
    EXPECT_FALSE(item(IDC_SEND)->isEnabled());
    EXPECT_FALSE(item(IDC_AUTO_REPEAT)->isEnabled());
    EXPECT_FALSE(item(IDC_DISPLAY_TIME)->isEnabled());
    EXPECT_TRUE(button(IDC_AUTO_REPEAT)->isChecked());
    EXPECT_TRUE(button(IDC_DISPLAY_TIME)->isChecked());
    EXPECT_TRUE(button(IDC_LANGUAGE)->isChecked());

    EXPECT_EQ(listText(IDC_PORT), "COM1");
    EXPECT_EQ(listText(IDC_BAND), "400M");
    EXPECT_EQ(listText(IDC_CHANNEL), "110");
    EXPECT_EQ(listText(IDC_COM_TYPE), "COM1, TTL");
    EXPECT_EQ(listText(IDC_BAUD), "9600 ");
    EXPECT_EQ(listText(IDC_DATA_BITS), "8");
    EXPECT_EQ(listText(IDC_PARITY), "None");
    EXPECT_EQ(listText(IDC_STOP_BITS), "1");
    EXPECT_EQ(configText(), "046E0004080001");
    EXPECT_EQ(frequency(), "432.99 MHz");

    EXPECT_TRUE(edit(IDC_SEND_TEXT)->toPlainText().count(QLatin1Char('\n')) == 2)
        << "the greeting has two lines, each ended by a line break";
    EXPECT_TRUE(edit(IDC_RECEIVE_TEXT)->toPlainText().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), item(IDC_EXIT));

    const std::optional<LineSettings> line = lineOf(module);
    ASSERT_TRUE(line);
    EXPECT_EQ(*line, kConfigurationMode);
}

TEST_F(StartupTest, WithCom1MissingOneChineseWarningPrecedesAClosedPortWindow)
{
    linkMissing("COM1");
    openWindow();

    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "打开COM1失败!");
    EXPECT_EQ(messages[0].icon, QMessageBox::Warning);
    EXPECT_EQ(messages[0].buttonCount, 1);
    EXPECT_EQ(messages[0].title, DisplayName());
    EXPECT_TRUE(messages[0].informativeText.contains("no-such-device")) << messages[0].informativeText.toStdString();
    EXPECT_TRUE(messages[0].informativeText.contains("不存在"));

    EXPECT_EQ(caption(IDC_OPEN_CLOSE), "打开");
    EXPECT_FALSE(item(IDC_CONFIG)->isEnabled());
    EXPECT_FALSE(item(IDC_READ)->isEnabled());
    EXPECT_TRUE(item(IDC_COMM_TEST)->isEnabled());
    EXPECT_FALSE(button(IDC_COMM_TEST)->isChecked());
    EXPECT_EQ(frequency(), "432.99 MHz");
    EXPECT_EQ(configText(), "046E0004080001");
}

// Open/Close's caption; Config, Read and the mode box, each on (enabled) or off; the mode
// box checked or clear.
std::string PortState(const ConfigDialog& window)
{
    const MainControls& c = window.controls();
    QString state = c.openClose->text();
    for (const QWidget* control : QWidgetList{c.config, c.read, c.commTest})
        state += control->isEnabled() ? " on" : " off";
    const bool checked = c.commTest->isChecked();
    return (state + (checked ? " checked" : " clear")).toStdString();
}

// A module whose line keeps two stop bits refuses the configuration mode's one. The open
// reports it and counts the port as open; start-up then applies the configuration mode
// once more (the configuration text is applied with the port open), which is refused too,
// reported again, and closes the port.
TEST_F(StartupTest, SettingsTheModuleDoesNotKeepAreReportedAtOpenAndAgainBeforeThePortCloses)
{
    if (!tryAddModule("COM1", {.faults = {.keepsTwoStopBits = true}}))
        GTEST_SKIP() << "the simulator cannot lock its line here (needs CAP_SYS_ADMIN): "
                     << modules.back()->startError().message();
    sim::ModuleSimulator& module = *modules.back();
    std::vector<std::optional<LineSettings>> lineWhileShown;
    std::vector<std::string> portWhileShown;
    whileMessageShown = [&](const ShownMessage&) {
        lineWhileShown.push_back(lineOf(module));
        portWhileShown.push_back(PortState(*TheWindow()));
    };
    openWindow();

    ASSERT_EQ(messages.size(), 2u);
    for (const ShownMessage& message : messages) {
        EXPECT_EQ(message.text, "串口设置出错!");
        EXPECT_EQ(message.icon, QMessageBox::NoIcon);
        EXPECT_EQ(message.buttonCount, 1);
    }
    ASSERT_EQ(portWhileShown.size(), 2u);
    EXPECT_EQ(portWhileShown[1], "关闭 on on on clear") << "after the first refusal the port counts as open";
    EXPECT_EQ(PortState(*m_dialog), "打开 off off off clear");
    // Each refused request leaves the line as the port opened it, with the module's two stop bits.
    const LineSettings held{9600, 8, Parity::None, StopBits::Two};
    EXPECT_EQ(lineWhileShown, (std::vector<std::optional<LineSettings>>{held, held}));
}

// Opened by its button, the same port reports the refusal once and stays open: nothing
// applies the configuration mode again.
TEST_F(StartupTest, OpeningAPortThatDoesNotKeepTheSettingsLeavesItOpen)
{
    if (!tryAddModule("COM1", {.faults = {.keepsTwoStopBits = true}}))
        GTEST_SKIP() << "the simulator cannot lock its line here (needs CAP_SYS_ADMIN): "
                     << modules.back()->startError().message();
    sim::ModuleSimulator& module = *modules.back();
    openWindow();
    ASSERT_EQ(messages.size(), 2u);

    click(IDC_OPEN_CLOSE);
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[2].text, "串口设置出错!");
    EXPECT_EQ(messages[2].informativeText, "请求 1 位停止位，设备保持 2 位停止位");
    EXPECT_EQ(messages[2].icon, QMessageBox::NoIcon);
    EXPECT_EQ(PortState(*m_dialog), "关闭 on on on clear");
    EXPECT_EQ(lineOf(module), (LineSettings{9600, 8, Parity::None, StopBits::Two}));
}

TEST_F(StartupTest, TheMessageOfAFailedOpenComesBeforeTheWindowIsShown)
{
    linkMissing("COM1");
    bool windowVisibleDuringMessage = true;
    whileMessageShown = [&](const ShownMessage&) { windowVisibleDuringMessage = TheWindow()->isVisible(); };
    openWindow();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_FALSE(windowVisibleDuringMessage);
}

} // namespace

namespace {

using PortTooltipTest = DialogTest;

QString TooltipOver(QWidget* widget)
{
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), widget->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(widget, &help);
    return QToolTip::text();
}

TEST_F(PortTooltipTest, ThePortListShowsWhereTheChosenNameLeads)
{
    sim::ModuleSimulator& module = addModule();
    linkMissing("COM2");
    openWindow();

    const QString onCom1 = TooltipOver(item(IDC_PORT));
    EXPECT_TRUE(onCom1.startsWith("COM1 → " + QString::fromStdString(module.devicePath()))) << onCom1.toStdString();
    EXPECT_TRUE(onCom1.contains("链接")) << "a link in the ports folder is named";

    choose(IDC_PORT, 1);
    const QString onCom2 = TooltipOver(item(IDC_PORT));
    EXPECT_TRUE(onCom2.contains("no-such-device")) << onCom2.toStdString();
    EXPECT_TRUE(onCom2.contains("不存在"));

    choose(IDC_PORT, 5); // no link: the fixed table
    EXPECT_TRUE(TooltipOver(item(IDC_PORT)).startsWith("COM6 → /dev/ttyUSB1"));
}

} // namespace
