// How the window ends, what Enter does where, and the About box.
#include "tests/support/DialogFixture.h"

#include "app/AboutDialog.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

namespace {

using KeyboardTest = DialogTest;

// A key pressed on one control, and the dialog result that key must leave once the window has
// closed.
struct EndCase {
    const char* name;
    int focusedControl;
    Qt::Key key;
    QDialog::DialogCode result;
};

void PrintTo(const EndCase& c, std::ostream* out)
{
    *out << c.name;
}

class WindowEndTest : public KeyboardTest, public testing::WithParamInterface<EndCase> {};

// The result is first set to -1 because a QDialog starts at 0, which is Rejected. Without that,
// the Escape case would pass even if nothing set a result.
TEST_P(WindowEndTest, EnterEndsTheWindowAsExitDoesEscapeCancelsIt)
{
    const EndCase& c = GetParam();
    addModule();
    ConfigDialog& dialog = openWindow();
    dialog.setResult(-1);
    pressKey(c.focusedControl, c.key);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), c.result);
}

// Return on a check box, a closed list or the read-only receive box accepts the window as Exit
// does, and keypad Enter does the same. Escape rejects it, even from the send text.
INSTANTIATE_TEST_SUITE_P(
    Keys, WindowEndTest,
    testing::Values(EndCase{"EnterOnACheckBox", IDC_LANGUAGE, Qt::Key_Return, QDialog::Accepted},
                    EndCase{"EnterOnAClosedList", IDC_BAUD, Qt::Key_Return, QDialog::Accepted},
                    EndCase{"KeypadEnterOnAClosedList", IDC_PORT, Qt::Key_Enter, QDialog::Accepted},
                    EndCase{"EnterInTheReceiveBox", IDC_RECEIVE_TEXT, Qt::Key_Return, QDialog::Accepted},
                    EndCase{"EscapeAnywhere", IDC_SEND_TEXT, Qt::Key_Escape, QDialog::Rejected}),
    testing::PrintToStringParamName());

// Clicking Exit closes the window with Accepted, the same result Enter gives.
TEST_F(KeyboardTest, ExitEndsTheWindow)
{
    addModule();
    ConfigDialog& dialog = openWindow();
    click(IDC_EXIT);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// Return on the open/close button presses it: the port closes, the caption turns to 打开, and the
// window stays open.
TEST_F(KeyboardTest, EnterOnAButtonClicksItAndInTheSendTextStartsALine)
{
    addModule();
    ConfigDialog& dialog = openWindow();

    pressKey(IDC_OPEN_CLOSE, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(caption(IDC_OPEN_CLOSE), "打开");

    QPlainTextEdit* send = edit(IDC_SEND_TEXT);
    send->setFocus();
    // The cursor is moved to the end so the new line and, below, the Ctrl+Tab tab both land at the
    // end, where endsWith can see them.
    send->moveCursor(QTextCursor::End);
    const int lines = send->blockCount();
    QTest::keyClick(send, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(send->blockCount(), lines + 1);

    // Tab leaves the field; Ctrl+Tab writes a tab into it.
    QTest::keyClick(send, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_TRUE(send->toPlainText().endsWith(QLatin1Char('\t')));
    QTest::keyClick(send, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), send);
}

// Runs action while the next modal box is open, then closes that box with key.
void WhileModalOpen(const std::function<void(QWidget*)>& action, Qt::Key key)
{
    // singleShot(0) queues the callback, so it runs only once an event loop turns; here that is
    // the modal box's own loop after it opens. action and key are captured by value because
    // WhileModalOpen returns long before the callback runs. With no modal box, action gets nullptr
    // and no key is sent.
    QTimer::singleShot(0, [action, key] {
        QWidget* modal = QApplication::activeModalWidget();
        action(modal);
        if (modal)
            QTest::keyClick(modal, key);
    });
}

// The check runs twice, closing the box with Escape and then with Return, and a fresh callback is
// queued before each F1. A failed ASSERT_TRUE inside the lambda returns from the lambda only. The
// key still closes the box, and seen staying false reports the failure here.
TEST_F(KeyboardTest, F1AndTheAboutEntryOpenTheChineseAboutBox)
{
    addModule();
    ConfigDialog& dialog = openWindow();
    click(IDC_LANGUAGE); // English: the About box stays Chinese

    for (Qt::Key closeKey : {Qt::Key_Escape, Qt::Key_Return}) {
        bool seen = false;
        WhileModalOpen(
            [&](QWidget* modal) {
                auto* about = qobject_cast<AboutDialog*>(modal);
                ASSERT_TRUE(about);
                seen = true;
                EXPECT_EQ(about->windowTitle(), "Norvane电子信息技术有限公司");
                EXPECT_FALSE(about->windowFlags() & Qt::WindowMaximizeButtonHint);
                QStringList texts;
                for (QLabel* label : about->findChildren<QLabel*>())
                    texts << label->text();
                EXPECT_TRUE(texts.contains("配置工具 V1.1 版"));
                const auto buttons = about->findChildren<QPushButton*>();
                ASSERT_EQ(buttons.size(), 1);
                EXPECT_EQ(buttons[0]->text(), "确定");
                EXPECT_TRUE(about->isModal());
                EXPECT_EQ(about->parentWidget(), &dialog) << "owned by the main window, centred over it";
            },
            closeKey);
        // F1 goes to the Exit button, so it opens About from any focused control, not from a
        // dedicated one. The window must still be open after the box closes by either key.
        pressKey(IDC_EXIT, Qt::Key_F1);
        EXPECT_TRUE(seen);
        EXPECT_TRUE(dialog.isVisible());
    }
}

TEST_F(KeyboardTest, TheTimerKeepsTickingWhileTheAboutBoxIsOpen)
{
    sim::ModuleSimulator& module = addModule();
    openWindow();
    click(IDC_COMM_TEST); // AutoRepeat is checked: every tick sends the greeting
    // The log is cleared so that only sends made from here on are counted.
    module.activity().clear();

    std::size_t receivedWhileOpen = 0;
    WhileModalOpen(
        [&](QWidget*) {
            // qWait keeps processing events while the About box is open. The count is taken before
            // Escape closes the box, so it shows only ticks that ran during the modal loop.
            QTest::qWait(2500);
            receivedWhileOpen = module.activity().received().size();
        },
        Qt::Key_Escape);
    pressKey(IDC_EXIT, Qt::Key_F1);
    EXPECT_GT(receivedWhileOpen, 0u) << "no tick ran while the About box was open";
    EXPECT_FALSE(edit(IDC_RECEIVE_TEXT)->toPlainText().isEmpty());
}

// The entry keeps its Chinese text in either language.
class WindowMenuTest : public KeyboardTest, public testing::WithParamInterface<bool> {};

// The parameter is true for English. The menu's entries must be the same in both languages.
TEST_P(WindowMenuTest, EndsWithOneSeparatorAndTheAboutEntry)
{
    addModule();
    ConfigDialog& dialog = openWindow();
    if (GetParam())
        click(IDC_LANGUAGE);
    QStringList entries;
    // The popup runs its own loop once the context-menu event is handled. The queued callback
    // reads the entries there, writing a separator as "-", and closes the menu so sendEvent can
    // return.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu);
        for (QAction* action : menu->actions())
            entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
        menu->close();
    });
    const QPoint inside(3, dialog.height() - 3); // the window's own background
    QContextMenuEvent event(QContextMenuEvent::Mouse, inside, dialog.mapToGlobal(inside));
    QApplication::sendEvent(&dialog, &event);
    EXPECT_EQ(entries, (QStringList{"-", "关于 Tavrin_Config(&A)..."}));
}

// Gives the two runs readable names instead of the default index suffix.
INSTANTIATE_TEST_SUITE_P(Languages, WindowMenuTest, testing::Bool(), [](const testing::TestParamInfo<bool>& tested) {
    return tested.param ? "English" : "Chinese";
});

struct SystemCommandCase {
    const char* name;
    unsigned id;
    bool opensAbout;
};

void PrintTo(const SystemCommandCase& c, std::ostream* out)
{
    *out << c.name;
}

class SystemCommandTest : public KeyboardTest, public testing::WithParamInterface<SystemCommandCase> {};

// Identifiers are compared without their four low bits, and not above 0xFFF0.
TEST_P(SystemCommandTest, SixteenToThirtyOneOpenTheAboutBox)
{
    addModule();
    ConfigDialog& dialog = openWindow();
    bool opened = false;
    QTimer::singleShot(0, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            opened = qobject_cast<AboutDialog*>(modal) != nullptr;
            modal->close();
        }
    });
    // OnSysCommand is called directly. If it opens the About box, the queued callback runs in that
    // box's loop and closes it. If it opens nothing, processEvents runs the callback here, where
    // it finds no modal box and leaves opened false.
    dialog.OnSysCommand(GetParam().id, 0);
    QApplication::processEvents();
    EXPECT_EQ(opened, GetParam().opensAbout);
    EXPECT_TRUE(dialog.isVisible());
}

// Masking with 0xFFF0 gives 17 → 16 and 31 → 16, and 0x10010 → 0x0010 = 16, so these open the box.
// 32 stays 32, 0 stays 0 and 0xF010 stays 0xF010, so none of them match.
INSTANTIATE_TEST_SUITE_P(Commands, SystemCommandTest,
                         testing::Values(SystemCommandCase{"Sixteen", 16, true},
                                         SystemCommandCase{"Seventeen", 17, true},
                                         SystemCommandCase{"ThirtyOne", 31, true},
                                         SystemCommandCase{"SixteenWithAHighBit", 0x10010, true},
                                         SystemCommandCase{"ThirtyTwo", 32, false}, SystemCommandCase{"Zero", 0, false},
                                         SystemCommandCase{"F010", 0xF010, false}),
                         testing::PrintToStringParamName());

} // namespace
