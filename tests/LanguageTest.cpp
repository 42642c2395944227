// The language box relabels the window; messages take the language of the moment they show.
#include "tests/support/DialogFixture.h"

#include "app/Captions.h"

namespace {

using LanguageTest = DialogTest;

struct ControlState {
    bool enabled;
    bool checked;
    int selection;
};

// Every control with an identifier, by its name.
std::map<QString, ControlState> StateOf(const ConfigDialog& dialog)
{
    std::map<QString, ControlState> state;
    for (QWidget* widget : dialog.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!widget->objectName().startsWith("IDC_"))
            continue;
        auto* b = qobject_cast<QAbstractButton*>(widget);
        auto* l = qobject_cast<QComboBox*>(widget);
        state[widget->objectName()] = {widget->isEnabled(), b && b->isChecked(), l ? l->currentIndex() : -2};
    }
    return state;
}

QWidget* Shown(const CaptionedControl& control)
{
    return std::visit([](QWidget* widget) { return widget; }, control);
}

bool operator==(const ControlState& a, const ControlState& b)
{
    return a.enabled == b.enabled && a.checked == b.checked && a.selection == b.selection;
}

TEST_F(LanguageTest, TheSwitchRelabelsEveryCaptionAndChangesNothingElse)
{
    addModule();
    ConfigDialog& dialog = openWindow();
    const auto before = StateOf(dialog);

    click(IDC_LANGUAGE);
    EXPECT_FALSE(dialog.isChinese());
    for (const Caption& c : CaptionTable(dialog.controls()))
        EXPECT_EQ(caption(Shown(c.control)), QString::fromUtf8(c.english))
            << Shown(c.control)->objectName().toStdString();
    EXPECT_EQ(caption(IDC_LABEL_COM_TYPE), "ComType");
    EXPECT_EQ(caption(IDC_LABEL_DATA_BITS), "DataBit");
    EXPECT_EQ(caption(IDC_LABEL_STOP_BITS), "StopBit");
    EXPECT_EQ(caption(IDC_DISPLAY_TIME), "Append Time");
    EXPECT_EQ(caption(IDC_OPEN_CLOSE), "Close");
    EXPECT_EQ(caption(IDC_LANGUAGE), "中文/English");
    EXPECT_EQ(dialog.windowTitle(), "Norvane配置工具 V1.1");
    EXPECT_EQ(listText(IDC_PARITY), "None");

    auto after = StateOf(dialog);
    ASSERT_EQ(after.size(), 30u);
    after["IDC_LANGUAGE"].checked = true; // the one change the click makes
    EXPECT_TRUE(after == before);

    click(IDC_LANGUAGE);
    EXPECT_TRUE(dialog.isChinese());
    for (const Caption& c : CaptionTable(dialog.controls()))
        EXPECT_EQ(caption(Shown(c.control)), QString::fromUtf8(c.chinese))
            << Shown(c.control)->objectName().toStdString();
    EXPECT_EQ(caption(IDC_OPEN_CLOSE), "关闭");
}

TEST_F(LanguageTest, TheOpenCloseCaptionFollowsThePort)
{
    addModule();
    openWindow();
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
    linkMissing("COM2");
    openWindow();

    click(IDC_LANGUAGE);
    choose(IDC_DATA_BITS, 1); // nine data bits: no device keeps them
    click(IDC_COMM_TEST);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "COM port config error!");

    choose(IDC_PORT, 1);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].text, "OpenCOM2Failed!");
    EXPECT_TRUE(messages[1].informativeText.startsWith("There is no device"))
        << messages[1].informativeText.toStdString();

    click(IDC_LANGUAGE);
    choose(IDC_PORT, 1);
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[2].text, "打开COM2失败!");
}

} // namespace
