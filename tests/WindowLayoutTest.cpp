// The window as its template builds it: controls, lists, frame and tab order.
#include "app/DialogBuilder.h"
#include "tests/support/DialogFixture.h"

#include <QGroupBox>

namespace {

// Each test adds its own simulated module and opens its own window before using the fixture's
// helpers.
class WindowLayoutTest : public DialogTest {
protected:
    // Presses Tab steps times and lists where the focus went.
    QList<int> focusWalk(qsizetype steps) const
    {
        QList<int> ids;
        for (int step = 0; step < steps; ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* focused = QApplication::focusWidget();
            // Only ids from IDC_CONFIG_TEXT to IDC_DISPLAY_TIME are matched, so a Tab that lands
            // anywhere else adds nothing and leaves the list shorter than steps.
            for (int id = IDC_CONFIG_TEXT; id <= IDC_DISPLAY_TIME; ++id) {
                // The null check keeps an id without a control from matching when no widget has
                // focus at all.
                if (item(id) && item(id) == focused)
                    ids.append(id);
            }
        }
        return ids;
    }
};

TEST_F(WindowLayoutTest, ListsHoldExactlyTheirEntries)
{
    addModule();
    openWindow();

    // Entry texts are compared character for character, spaces included.
    const QStringList baud{"1200", "2400", "4800", "9600 ", "19200", "28800", "38400", "57600", "76800", "115200"};
    ASSERT_EQ(list(IDC_BAUD)->count(), baud.size());
    for (int i = 0; i < baud.size(); ++i)
        EXPECT_EQ(list(IDC_BAUD)->itemText(i), baud[i]);

    // Entry i must stand for channel i, from 0 through 255.
    ASSERT_EQ(list(IDC_CHANNEL)->count(), 256);
    for (int channel = 0; channel < 256; ++channel)
        EXPECT_EQ(list(IDC_CHANNEL)->itemText(channel).toInt(), channel);
    // toInt above would also take "07", so the exact text of one entry is checked as well.
    EXPECT_EQ(list(IDC_CHANNEL)->itemText(7), "7") << "no leading zeros";

    EXPECT_EQ(list(IDC_PORT)->count(), 12);
    EXPECT_EQ(list(IDC_PORT)->itemText(11), "COM12");
    EXPECT_EQ(list(IDC_BAND)->count(), 4);
    EXPECT_EQ(list(IDC_COM_TYPE)->itemText(2), "COM2, RS485");
    EXPECT_EQ(list(IDC_DATA_BITS)->count(), 2);
    EXPECT_EQ(list(IDC_PARITY)->itemText(2), "Even");
    EXPECT_EQ(list(IDC_STOP_BITS)->count(), 2);
    for (int id : {IDC_PORT, IDC_BAND, IDC_CHANNEL, IDC_COM_TYPE, IDC_BAUD, IDC_DATA_BITS, IDC_PARITY, IDC_STOP_BITS})
        EXPECT_FALSE(list(id)->isEditable()) << id;
}

TEST_F(WindowLayoutTest, ControlsStandWhereTheTemplatePutsThemInDialogUnits)
{
    addModule();
    ConfigDialog& dialog = openWindow();
    // Units come from the dialog's own font, so the expected pixels follow whatever font the
    // window got.
    const DialogUnits units = DialogUnits::Of(dialog.font());
    // Stops the test before any place is checked if the font gave no width.
    ASSERT_GT(units.baseWidth, 0);

    EXPECT_EQ(dialog.size(), QSize(units.toPixelsX(335), units.toPixelsY(194)));
    // Equal minimum and maximum sizes leave the frame unable to resize.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize()) << "fixed size";
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(dialog.windowTitle(), "Norvane配置工具 V1.1");
    EXPECT_FALSE(dialog.windowIcon().isNull());

    struct Place {
        int id;
        int x, y, w, h;
    };
    // Each Place is a template rectangle in dialog units: x and w convert along X, y and h along
    // Y.
    for (const Place& p : {Place{IDC_EXIT, 277, 11, 46, 14}, Place{IDC_CONFIG, 127, 94, 44, 24},
                           Place{IDC_SEND_TEXT, 199, 45, 124, 41}, Place{IDC_RECEIVE_TEXT, 200, 118, 124, 69},
                           Place{IDC_FREQUENCY, 119, 49, 60, 26}, Place{IDC_CONFIG_GROUP, 7, 36, 185, 151}}) {
        EXPECT_EQ(item(p.id)->geometry(),
                  QRect(units.toPixelsX(p.x), units.toPixelsY(p.y), units.toPixelsX(p.w), units.toPixelsY(p.h)))
            << p.id;
    }
    // A drop-down list's template height includes its open list; closed it is one line.
    EXPECT_EQ(item(IDC_BAND)->pos(), QPoint(units.toPixelsX(51), units.toPixelsY(46)));
    // Only the position and width are checked exactly. The height need only be below the
    // template's 56, since the closed list shows one line.
    EXPECT_EQ(item(IDC_BAND)->width(), units.toPixelsX(62));
    EXPECT_LT(item(IDC_BAND)->height(), units.toPixelsY(56));
}

TEST_F(WindowLayoutTest, FramesNeverCoverTheControlsInsideThem)
{
    addModule();
    ConfigDialog& dialog = openWindow();
    for (int id : {IDC_BAND, IDC_CHANNEL, IDC_BAUD, IDC_STOP_BITS, IDC_CONFIG, IDC_READ, IDC_SEND_TEXT, IDC_SEND,
                   IDC_AUTO_REPEAT, IDC_RECEIVE_TEXT, IDC_DISPLAY_TIME, IDC_PORT, IDC_EXIT, IDC_COMM_TEST}) {
        // childAt gives the topmost widget at the control's centre, so a frame stacked above the
        // control would be hit instead.
        QWidget* hit = dialog.childAt(item(id)->geometry().center());
        // A widget inside the control also counts as the control itself.
        EXPECT_TRUE(hit == item(id) || item(id)->isAncestorOf(hit)) << "control " << id << " is covered";
    }
}

TEST_F(WindowLayoutTest, HiddenControlsStayHiddenAndTabFollowsTemplateOrder)
{
    addModule();
    openWindow();
    for (int id : {IDC_COM_TYPE, IDC_LABEL_COM_TYPE, IDC_CONFIG_TEXT})
        EXPECT_FALSE(item(id)->isVisible()) << id;
    // These never take focus, which is why none of them appears in the Tab rounds below.
    for (int id : {IDC_FREQUENCY, IDC_LABEL_BAND, IDC_CONFIG_GROUP, IDC_COMM_TEST_GROUP})
        EXPECT_EQ(item(id)->focusPolicy(), Qt::NoFocus) << id;

    // Port open in configuration mode: Send, AutoRepeat and Display Time are disabled.
    const QList<int> expected{IDC_CONFIG,   IDC_READ,      IDC_PORT,         IDC_OPEN_CLOSE, IDC_BAND,
                              IDC_CHANNEL,  IDC_BAUD,      IDC_DATA_BITS,    IDC_PARITY,     IDC_STOP_BITS,
                              IDC_LANGUAGE, IDC_SEND_TEXT, IDC_RECEIVE_TEXT, IDC_COMM_TEST,  IDC_EXIT};
    // The walk starts from wherever focus is after opening. As many Tabs as expected ids are
    // pressed, and any stop outside the id range shortens the list and fails.
    EXPECT_EQ(focusWalk(expected.size()), expected);

    // With the test mode on, the terminal's controls join the round (leaving the channel
    // list would end the test mode, so the walk starts behind it).
    click(IDC_COMM_TEST);
    // With focus on the language list, the first Tab goes to the send box.
    item(IDC_LANGUAGE)->setFocus();
    const QList<int> inTestMode{IDC_SEND_TEXT,    IDC_SEND, IDC_AUTO_REPEAT, IDC_RECEIVE_TEXT, IDC_COMM_TEST,
                                IDC_DISPLAY_TIME, IDC_EXIT, IDC_PORT,        IDC_OPEN_CLOSE};
    // The round wraps from Exit back to Port and Open/Close.
    EXPECT_EQ(focusWalk(inTestMode.size()), inTestMode);
    // Turning test mode on must not reveal the controls that were hidden in configuration mode.
    for (int id : {IDC_COM_TYPE, IDC_LABEL_COM_TYPE, IDC_CONFIG_TEXT})
        EXPECT_FALSE(item(id)->isVisible()) << id;
}

} // namespace
