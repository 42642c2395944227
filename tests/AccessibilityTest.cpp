// What a screen reader learns of the window through the accessibility interfaces: every
// list is labelled by the caption beside it, the port list and the text boxes have names
// of their own, and all of them follow the language switch.
#include "tests/support/DialogFixture.h"

#include <QAccessible>

namespace {

// What labels the control, as a screen reader reads the "labelled by" relation.
QStringList LabelsOf(QWidget* widget)
{
    QStringList names;
    for (const auto& [label, relation] : QAccessible::queryAccessibleInterface(widget)->relations(QAccessible::Label))
        names << label->text(QAccessible::Name);
    return names;
}

QString NameOf(QWidget* widget)
{
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
}

struct NameCase {
    const char* name;
    int controlId;
    QString chinese;
    QString english;
};

void PrintTo(const NameCase& c, std::ostream* os)
{
    *os << c.name;
}

class ScreenReaderTest : public DialogTest, public testing::WithParamInterface<NameCase> {
protected:
    void SetUp() override
    {
        addModule();
        openWindow();
    }
};

using ListLabelTest = ScreenReaderTest;

TEST_P(ListLabelTest, EveryListIsLabelledInTheLanguageOfTheMoment)
{
    const NameCase& c = GetParam();
    EXPECT_EQ(LabelsOf(item(c.controlId)), QStringList{c.chinese});
    click(IDC_LANGUAGE);
    EXPECT_EQ(LabelsOf(item(c.controlId)), QStringList{c.english});
}

INSTANTIATE_TEST_SUITE_P(Window, ListLabelTest,
                         testing::Values(NameCase{"Band", IDC_BAND, "频段", "Band"},
                                         NameCase{"Channel", IDC_CHANNEL, "信道", "Channel"},
                                         NameCase{"ComType", IDC_COM_TYPE, "串口类型", "ComType"},
                                         NameCase{"Baud", IDC_BAUD, "波特率", "Baud"},
                                         NameCase{"DataBits", IDC_DATA_BITS, "数据位", "DataBit"},
                                         NameCase{"Parity", IDC_PARITY, "校验位", "Parity"},
                                         NameCase{"StopBits", IDC_STOP_BITS, "停止位", "StopBit"},
                                         NameCase{"Port", IDC_PORT, "串口", "Port"}),
                         testing::PrintToStringParamName());

using TextBoxNameTest = ScreenReaderTest;

TEST_P(TextBoxNameTest, EveryTextBoxHasANameInTheLanguageOfTheMoment)
{
    const NameCase& c = GetParam();
    EXPECT_EQ(NameOf(item(c.controlId)), c.chinese);
    click(IDC_LANGUAGE);
    EXPECT_EQ(NameOf(item(c.controlId)), c.english);
}

INSTANTIATE_TEST_SUITE_P(Window, TextBoxNameTest,
                         testing::Values(NameCase{"Send", IDC_SEND_TEXT, "发送", "Send"},
                                         NameCase{"Receive", IDC_RECEIVE_TEXT, "接收", "Receive"},
                                         NameCase{"ConfigurationText", IDC_CONFIG_TEXT, "配置文本",
                                                  "Configuration text"}),
                         testing::PrintToStringParamName());

// The port list's label exists for screen readers alone.
TEST_F(DialogTest, ThePortListsLabelIsNeverShown)
{
    addModule();
    ConfigDialog& dialog = openWindow();
    const QList<QLabel*> labels = dialog.findChildren<QLabel*>();
    const auto portLabel = std::find_if(labels.begin(), labels.end(),
                                        [&](const QLabel* label) { return label->buddy() == item(IDC_PORT); });
    ASSERT_NE(portLabel, labels.end());
    EXPECT_FALSE((*portLabel)->isVisible());
    click(IDC_LANGUAGE);
    EXPECT_FALSE((*portLabel)->isVisible());
}

} // namespace
