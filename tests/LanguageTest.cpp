// The language box relabels the window; messages take the language of the moment they show.
#include "tests/support/DialogFixture.h"

#include "app/Captions.h"

namespace {

using LanguageTest = DialogTest;

// The parts of a control that a language switch must leave alone.
struct ControlState {
    bool enabled;
    bool checked;
    int selection;
};

// Every control with an identifier, by its name.
std::map<QString, ControlState> StateOf(const ConfigDialog& dialog)
{
    std::map<QString, ControlState> state;
    // Only direct children named with the IDC_ prefix are taken, so the inner parts of composite
    // widgets are never counted.
    for (QWidget* widget : dialog.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!widget->objectName().startsWith("IDC_"))
            continue;
        auto* b = qobject_cast<QAbstractButton*>(widget);
        auto* l = qobject_cast<QComboBox*>(widget);
        // A control that is not a button counts as unchecked. A control that is not a list gets
        // selection -2, which cannot be confused with the -1 an empty QComboBox reports.
        state[widget->objectName()] = {widget->isEnabled(), b && b->isChecked(), l ? l->currentIndex() : -2};
    }
    return state;
}

QWidget* Shown(const CaptionedControl& control)
{
    // Every alternative of the variant must convert to QWidget*, because the one lambda takes them
    // all. The result is the control whose caption is shown.
    return std::visit([](QWidget* widget) { return widget; }, control);
}

// Lets two whole state maps be compared at once with the map's operator==.
bool operator==(const ControlState& a, const ControlState& b)
{
    return a.enabled == b.enabled && a.checked == b.checked && a.selection == b.selection;
}

TEST_F(LanguageTest, TheSwitchRelabelsEveryCaptionAndChangesNothingElse)
{
    addModule();
    ConfigDialog& dialog = openWindow();
    // A snapshot taken before the switch, so anything else the click changes shows up as a
    // difference.
    const auto before = StateOf(dialog);

    click(IDC_LANGUAGE);
    EXPECT_EQ(dialog.language(), Language::English);
    for (const Caption& c : CaptionTable(dialog.controls()))
        EXPECT_EQ(caption(Shown(c.control)), c.text.in(Language::English))
            << Shown(c.control)->objectName().toStdString();
    EXPECT_EQ(caption(IDC_LABEL_COM_TYPE), "ComType");
    EXPECT_EQ(caption(IDC_LABEL_DATA_BITS), "DataBit");
    EXPECT_EQ(caption(IDC_LABEL_STOP_BITS), "StopBit");
    EXPECT_EQ(caption(IDC_DISPLAY_TIME), "Append Time");
    EXPECT_EQ(caption(IDC_OPEN_CLOSE), "Close");
    // The language box keeps its two-language caption, and the title and parity list read as set
    // for English.
    EXPECT_EQ(caption(IDC_LANGUAGE), "中文/English");
    EXPECT_EQ(dialog.windowTitle(), "Norvane配置工具 V1.1");
    EXPECT_EQ(listText(IDC_PARITY), "None");

    auto after = StateOf(dialog);
    // Thirty identified controls; a count other than this means the comparison below covers a
    // different set.
    ASSERT_EQ(after.size(), 30u);
    after["IDC_LANGUAGE"].checked = true; // the one change the click makes
    EXPECT_TRUE(after == before);

    click(IDC_LANGUAGE);
    EXPECT_EQ(dialog.language(), Language::Chinese);
    for (const Caption& c : CaptionTable(dialog.controls()))
        EXPECT_EQ(caption(Shown(c.control)), c.text.in(Language::Chinese))
            << Shown(c.control)->objectName().toStdString();
    EXPECT_EQ(caption(IDC_OPEN_CLOSE), "关闭");
}

// Written out here, not taken from the texts: the field names are shared with the command
// line, and the window must read as it does whatever that says.
TEST_F(LanguageTest, EveryCaptionReadsTheSameInEachLanguage)
{
    struct Expected {
        int id;
        const char* chinese;
        const char* english;
    };
    const Expected captions[]{
        {IDC_CONFIG_GROUP, "配置", "Config"},
        {IDC_LABEL_BAND, "频段", "Band"},
        {IDC_LABEL_CHANNEL, "信道", "Channel"},
        {IDC_LABEL_COM_TYPE, "串口类型", "ComType"},
        {IDC_LABEL_BAUD, "波特率", "Baud"},
        {IDC_LABEL_DATA_BITS, "数据位", "DataBit"},
        {IDC_LABEL_PARITY, "校验位", "Parity"},
        {IDC_LABEL_STOP_BITS, "停止位", "StopBit"},
        {IDC_CONFIG, "配置", "Config"},
        {IDC_READ, "读取", "Read"},
        {IDC_EXIT, "退出", "Exit"},
        {IDC_COMM_TEST_GROUP, "通讯测试", "Comm Test"},
        {IDC_SEND, "发送", "Send"},
        {IDC_AUTO_REPEAT, "自动重发", "AutoRepeat"},
        {IDC_DISPLAY_TIME, "显示时间", "Append Time"},
        {IDC_COMM_TEST, "通讯测试/配置", "Comm Test/Config"},
        {IDC_OPEN_CLOSE, "关闭", "Close"},
    };
    addModule();
    openWindow();
    // The window starts in Chinese and each click toggles the language, so the order true then
    // false matches the first and second click.
    for (const bool english : {true, false}) {
        click(IDC_LANGUAGE);
        for (const Expected& c : captions)
            EXPECT_EQ(caption(c.id), QString::fromUtf8(english ? c.english : c.chinese)) << c.id;
    }
}

TEST_F(LanguageTest, TheOpenCloseCaptionFollowsThePort)
{
    addModule();
    openWindow();
    // Closing the port turns the caption to 打开. A language switch then translates the current
    // state, and reopening shows Close in the new language.
    click(IDC_OPEN_CLOSE);
    EXPECT_EQ(caption(IDC_OPEN_CLOSE), "打开");
    click(IDC_LANGUAGE);
    EXPECT_EQ(caption(IDC_OPEN_CLOSE), "Open");
    click(IDC_OPEN_CLOSE);
    EXPECT_EQ(caption(IDC_OPEN_CLOSE), "Close");
}

TEST_F(LanguageTest, AMessageSpeaksTheLanguageOfItsMoment)
{
    addModule();
    // COM2 has no device behind it, so any attempt to open it fails.
    linkMissing("COM2");
    openWindow();

    click(IDC_LANGUAGE);
    // Nine data bits are refused, so the Comm Test click yields the English configuration error
    // rather than opening the port.
    choose(IDC_DATA_BITS, 1); // nine data bits: no device keeps them
    click(IDC_COMM_TEST);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "COM port config error!");

    // Choosing list entry 1 (COM2) tries to open it. The failure message and its informative text
    // come out in English, the language current at that moment.
    choose(IDC_PORT, 1);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].text, "OpenCOM2Failed!");
    EXPECT_TRUE(messages[1].informativeText.startsWith("There is no device"))
        << messages[1].informativeText.toStdString();

    // After switching back, the same failure is reported in Chinese, so each message text is
    // picked when it is shown.
    click(IDC_LANGUAGE);
    choose(IDC_PORT, 1);
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[2].text, "打开COM2失败!");
}

} // namespace
