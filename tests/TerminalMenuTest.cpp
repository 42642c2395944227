// The context menus of the test terminal's boxes, through the window with the simulated
// module on COM1: hex and text views, encodings, Clear, Save, Capture, hex send, the repeat
// period, and the port opening again when its device comes back.
#include "app/FileChoice.h"
#include "tests/support/DialogFixture.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace {

using namespace std::chrono_literals;

// The time stamp line of the receive box: hh:mm:ss between arrows, then CR LF. Tests compare
// against the box's plain text, where lines end in a bare newline, so they use chopped(2) and add
// "\n".
const QString kStampPattern = QStringLiteral("<--\\d\\d:\\d\\d:\\d\\d-->\r\n");

// anchoredPattern makes the whole text match, not just a part of it.
bool Matches(const QString& text, const QString& pattern)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(text).hasMatch();
}

// Baud entries of the panel.
constexpr int k1200 = 0;
// Positions in the IDC_BAUD list as given to choose(): 1200 is the first entry and 115200 the
// tenth.
constexpr int k115200 = 9;

// The accessible children of a menu: what a screen reader lists.
std::vector<QAccessibleInterface*> EntriesOf(QMenu* menu)
{
    std::vector<QAccessibleInterface*> entries;
    // Children come in the menu's order, so the first names are the first entries of the menu.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(menu);
    for (int i = 0; i < accessible->childCount(); ++i)
        entries.push_back(accessible->child(i));
    return entries;
}

// Compares the whole accessible name, so a standard entry must be given with its shortcut, as in
// "Undo\tCtrl+Z". Returns nullptr when no entry matches.
QAccessibleInterface* EntryNamed(QMenu* menu, const QString& name)
{
    for (QAccessibleInterface* entry : EntriesOf(menu)) {
        if (entry->text(QAccessible::Name) == name)
            return entry;
    }
    return nullptr;
}

// Used both to check which entries are present and to list the whole menu in failure messages.
QStringList NamesOf(QMenu* menu)
{
    QStringList names;
    for (QAccessibleInterface* entry : EntriesOf(menu))
        names << entry->text(QAccessible::Name);
    return names;
}

// Whatever popup is open, if it is a QMenu; nullptr when none is open, which tests use to see that
// picking an entry closed the menu.
QMenu* OpenMenu()
{
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// Each test starts with a fresh simulated module and the window opened on it.
class TerminalMenuTest : public DialogTest {
protected:
    void SetUp() override
    {
        module = &addModule();
        openWindow();
    }

    // Removes the file chooser override so the next test does not inherit it, and closes any menu
    // that a failed assertion left open.
    void TearDown() override
    {
        SetFileChooser(nullptr);
        if (QMenu* menu = OpenMenu())
            menu->close();
    }

    // Turns test mode on, then clicks AutoRepeat and DisplayTime only when they are not wanted.
    // This relies on both being on once test mode is entered.
    void enterTestMode(bool autoRepeat, bool displayTime)
    {
        click(IDC_COMM_TEST);
        ASSERT_TRUE(button(IDC_COMM_TEST)->isChecked());
        if (!autoRepeat)
            click(IDC_AUTO_REPEAT);
        if (!displayTime)
            click(IDC_DISPLAY_TIME);
    }

    void fromModule(const QByteArray& bytes)
    {
        // Writes to the master side of the module's terminal, so the window reads the bytes as
        // coming from the module; a short write fails the test.
        ASSERT_EQ(::write(module->masterFd(), bytes.constData(), static_cast<std::size_t>(bytes.size())), bytes.size());
    }

    QByteArray sentBytes() const
    {
        // The bytes the module has received from the window, in arrival order.
        QByteArray bytes;
        for (const sim::ReceivedByte& byte : module->activity().received())
            bytes.append(static_cast<char>(byte.value));
        return bytes;
    }

    QString boxText(int id) const { return edit(id)->toPlainText(); }

    // Opens the box's context menu with a right click, as a mouse user does.
    QMenu* rightClick(int boxId)
    {
        QPlainTextEdit* box = edit(boxId);
        // A mouse-type context menu event at (5,5) in the viewport, with the matching global
        // position, as a right click would produce.
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), box->viewport()->mapToGlobal(QPoint(5, 5)));
        // Sent at once to the viewport, which is where the box takes its context menu events.
        QApplication::sendEvent(box->viewport(), &event);
        QMenu* menu = OpenMenu();
        // EXPECT rather than ASSERT, because gtest's fatal assertions can only be used in
        // functions that return void.
        EXPECT_NE(menu, nullptr) << "no menu opened";
        return menu;
    }

    // Picks the entry of the box's menu (or of its submenu) as a screen reader's user does.
    void pick(int boxId, const QString& entry, const QString& submenu = QString())
    {
        QMenu* menu = rightClick(boxId);
        ASSERT_NE(menu, nullptr);
        // A submenu entry has exactly one accessible child, the submenu's own QMenu, which is then
        // searched instead.
        if (!submenu.isEmpty()) {
            QAccessibleInterface* sub = EntryNamed(menu, submenu);
            ASSERT_NE(sub, nullptr) << submenu.toStdString() << " in " << NamesOf(menu).join('|').toStdString();
            ASSERT_EQ(sub->childCount(), 1);
            menu = qobject_cast<QMenu*>(sub->child(0)->object());
            ASSERT_NE(menu, nullptr);
        }
        QAccessibleInterface* found = EntryNamed(menu, entry);
        ASSERT_NE(found, nullptr) << entry.toStdString() << " in " << NamesOf(menu).join('|').toStdString();
        // Pressing the entry through its accessible action triggers it as a screen reader would.
        found->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // The menu may still be open after the action, so it is closed here.
        if (QMenu* still = OpenMenu())
            still->close();
        // Lets the effects of the action run before the test checks anything.
        QApplication::processEvents();
    }

    void chooseFile(const QString& path, int kind)
    {
        // Every later file choice returns path and kind at once without a dialog. In these tests
        // kind 0 saves or captures text and kind 1 raw bytes.
        SetFileChooser([path, kind](const QString&, const QStringList&) { return FileChoice{path, kind}; });
    }

    static QByteArray contents(const QString& path)
    {
        QFile file(path);
        // A file that cannot be opened records a failure and gives an empty array.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return file.readAll();
    }

    // Set in SetUp; linkAnotherModule points it at the new module.
    sim::ModuleSimulator* module = nullptr;
    // A temporary folder, removed when the fixture ends, for saved and captured files.
    QTemporaryDir folder;
};

// ---------------------------------------------------------------------------------------
// The menus themselves.

TEST_F(TerminalMenuTest, EachBoxKeepsItsStandardEntriesAndAddsItsOwnInBothLanguages)
{
    // The window starts in Chinese, so the first checks use the Chinese names.
    QMenu* receive = rightClick(IDC_RECEIVE_TEXT);
    ASSERT_NE(receive, nullptr);
    const QStringList receiveNames = NamesOf(receive);
    // The standard entries come first, named with their shortcuts.
    EXPECT_TRUE(receiveNames.startsWith(QStringLiteral("Undo\tCtrl+Z"))) << receiveNames.join('|').toStdString();
    EXPECT_TRUE(receiveNames.contains(QStringLiteral("Select All\tCtrl+A"))) << receiveNames.join('|').toStdString();
    for (const char* name :
         {"按文本显示(X)", "按十六进制显示(H)", "编码(E)", "清空(A)", "接收内容另存为(V)...", "捕获到文件(F)..."})
        EXPECT_TRUE(receiveNames.contains(QString::fromUtf8(name)))
            << name << ": " << receiveNames.join('|').toStdString();
    // The menu itself has an accessible name, which a screen reader announces when it opens.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(receive)->text(QAccessible::Name), QString::fromUtf8("接收框菜单"));
    receive->close();

    // Switches the language to English; menus opened after this use English names.
    click(IDC_LANGUAGE);
    QMenu* send = rightClick(IDC_SEND_TEXT);
    ASSERT_NE(send, nullptr);
    const QStringList sendNames = NamesOf(send);
    for (const char* name : {"Send as text", "Send as hex", "Encoding", "Repeat every"})
        EXPECT_TRUE(sendNames.contains(QString::fromUtf8(name))) << name << ": " << sendNames.join('|').toStdString();
    EXPECT_EQ(QAccessible::queryAccessibleInterface(send)->text(QAccessible::Name), "Send box menu");
    send->close();

    // The receive menu is built again in English, its own entries included.
    QMenu* receiveInEnglish = rightClick(IDC_RECEIVE_TEXT);
    EXPECT_TRUE(NamesOf(receiveInEnglish).contains("Show as hex"));
    EXPECT_TRUE(NamesOf(receiveInEnglish).contains("Capture to file..."));
}

// The choices are checked entries that a screen reader announces as such, and they hold
// until the window closes.
TEST_F(TerminalMenuTest, ChoicesAreCheckedEntriesThatKeepTheirState)
{
    click(IDC_LANGUAGE);
    pick(IDC_RECEIVE_TEXT, "Show as hex");
    pick(IDC_SEND_TEXT, "Send as hex");
    // Picks an entry of the "Repeat every" submenu.
    pick(IDC_SEND_TEXT, "500 ms", "Repeat every");

    QMenu* receive = rightClick(IDC_RECEIVE_TEXT);
    // The view choices are checkable, and only one of the two is checked.
    EXPECT_TRUE(EntryNamed(receive, "Show as hex")->state().checked);
    EXPECT_FALSE(EntryNamed(receive, "Show as text")->state().checked);
    receive->close();
    click(IDC_LANGUAGE); // the language changes, the choices stay
    // Read from terminalMenus, which holds the choices apart from the menu texts.
    EXPECT_TRUE(m_dialog->terminalMenus().hexView());
    EXPECT_TRUE(m_dialog->terminalMenus().hexSend());
    EXPECT_EQ(m_dialog->terminalMenus().period(), 500ms);
    // The period's text follows the language: back in Chinese after the second click.
    EXPECT_EQ(m_dialog->terminalMenus().periodText(), QString::fromUtf8("500 毫秒"));
}

struct KeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

void PrintTo(const KeyCase& c, std::ostream* os)
{
    *os << c.name;
}

class TerminalMenuKeys : public TerminalMenuTest, public testing::WithParamInterface<KeyCase> {};

// Keyboard alone: the key opens the menu, the entry's letter picks it.
TEST_P(TerminalMenuKeys, OpenTheMenuAndPickAnEntryByItsLetter)
{
    // The same key opens the menu of either box, and H is the letter of the hex entry in each:
    // show as hex in the receive box, send as hex in the send box.
    for (int box : {IDC_RECEIVE_TEXT, IDC_SEND_TEXT}) {
        SCOPED_TRACE(box);
        pressKey(box, GetParam().key, GetParam().modifiers);
        QMenu* menu = OpenMenu();
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(menu->isVisible());
        QTest::keyClick(menu, Qt::Key_H);
        // Picking by letter closes the menu.
        EXPECT_EQ(OpenMenu(), nullptr);
    }
    EXPECT_TRUE(m_dialog->terminalMenus().hexView());
    EXPECT_TRUE(m_dialog->terminalMenus().hexSend());
    // No message box was shown.
    EXPECT_TRUE(messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Keys, TerminalMenuKeys,
                         testing::Values(KeyCase{"MenuKey", Qt::Key_Menu, Qt::NoModifier},
                                         KeyCase{"ShiftF10", Qt::Key_F10, Qt::ShiftModifier}),
                         testing::PrintToStringParamName());

// ---------------------------------------------------------------------------------------
// Views.

TEST_F(TerminalMenuTest, HexShowsEveryByteAndSwitchingBackShowsTheSameText)
{
    enterTestMode(false, true);
    // The length is given because the literal holds a NUL, which would otherwise end the array at
    // "AB".
    fromModule(QByteArray("AB\0CD", 5));
    // The first chunk is shown before the second is written, so each chunk gets its own stamp.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxText(IDC_RECEIVE_TEXT).isEmpty(); }, 3000));
    fromModule("\xE4\xB8\xAD\r\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxText(IDC_RECEIVE_TEXT).endsWith("\n"); }, 3000));
    const QString asText = boxText(IDC_RECEIVE_TEXT);
    // As text, the first chunk shows only "AB" because the NUL ends it; the UTF-8 bytes show as 中
    // and CR LF as a line break.
    ASSERT_TRUE(
        Matches(asText, kStampPattern.chopped(2) + "\nAB" + kStampPattern.chopped(2) + QString::fromUtf8("\n中\n")))
        << asText.toStdString();

    pick(IDC_RECEIVE_TEXT, QString::fromUtf8("按十六进制显示(H)"));
    // The hex view shows every byte, including the NUL and those after it, under the same stamps.
    EXPECT_TRUE(
        Matches(boxText(IDC_RECEIVE_TEXT),
                kStampPattern.chopped(2) + "\n41 42 00 43 44\n" + kStampPattern.chopped(2) + "\nE4 B8 AD 0D 0A\n"))
        << boxText(IDC_RECEIVE_TEXT).toStdString();
    pick(IDC_RECEIVE_TEXT, QString::fromUtf8("按文本显示(X)"));
    // Switching back gives exactly the earlier text, so both views are drawn from the same
    // received bytes.
    EXPECT_EQ(boxText(IDC_RECEIVE_TEXT), asText);
}

// A chunk that shows nothing as text (0x00 first) shows in hex; new bytes in hex view
// follow under their own stamps.
TEST_F(TerminalMenuTest, TheHexViewGoesOnWithEachTick)
{
    enterTestMode(false, false);
    pick(IDC_RECEIVE_TEXT, QString::fromUtf8("按十六进制显示(H)"));
    // As text this chunk would show nothing, because it begins with a NUL.
    fromModule(QByteArray("\0A", 2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxText(IDC_RECEIVE_TEXT).isEmpty(); }, 3000));
    fromModule("\xFF");
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxText(IDC_RECEIVE_TEXT).contains("FF"); }, 3000));
    // With stamps off, each chunk takes one line of its own in hex.
    EXPECT_EQ(boxText(IDC_RECEIVE_TEXT), "00 41\nFF\n");
    pick(IDC_RECEIVE_TEXT, QString::fromUtf8("按文本显示(X)"));
    // The NUL chunk still shows nothing as text, and the lone 0xFF shows as one replacement
    // character.
    EXPECT_EQ(boxText(IDC_RECEIVE_TEXT), QString::fromUtf8("\uFFFD"));
}

// The 500-byte rule of the text view empties the hex view too.
TEST_F(TerminalMenuTest, TheHexViewStartsOverWhereTheTextViewWould)
{
    enterTestMode(false, false);
    // 501 bytes, one more than 500.
    fromModule(QByteArray(501, 'a'));
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxText(IDC_RECEIVE_TEXT).size() == 501; }, 4000));
    pick(IDC_RECEIVE_TEXT, QString::fromUtf8("按十六进制显示(H)"));
    // Three characters per byte in hex: "61 " 500 times and then "61\n".
    EXPECT_EQ(boxText(IDC_RECEIVE_TEXT).size(), 501 * 3);

    fromModule("Z");
    // The next byte empties the box first, the same way the text view would, so the hex view holds
    // only that byte.
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxText(IDC_RECEIVE_TEXT).size() < 500; }, 3000));
    EXPECT_EQ(boxText(IDC_RECEIVE_TEXT), "5A\n");
    pick(IDC_RECEIVE_TEXT, QString::fromUtf8("按文本显示(X)"));
    EXPECT_EQ(boxText(IDC_RECEIVE_TEXT), "Z");
}

TEST_F(TerminalMenuTest, ClearEmptiesBothViews)
{
    enterTestMode(false, false);
    fromModule("old");
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxText(IDC_RECEIVE_TEXT) == "old"; }, 3000));
    // Clear empties the box at once.
    pick(IDC_RECEIVE_TEXT, QString::fromUtf8("清空(A)"));
    EXPECT_EQ(boxText(IDC_RECEIVE_TEXT), "");

    fromModule("new");
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxText(IDC_RECEIVE_TEXT) == "new"; }, 3000));
    pick(IDC_RECEIVE_TEXT, QString::fromUtf8("按十六进制显示(H)"));
    // Only "new" shows in hex, so Clear dropped the old bytes from the hex view as well.
    EXPECT_EQ(boxText(IDC_RECEIVE_TEXT), "6E 65 77\n");
}

// ---------------------------------------------------------------------------------------
// Encodings.

TEST_F(TerminalMenuTest, Gb18030GoesBothWaysAndASplitCharacterShowsWhole)
{
    enterTestMode(false, false);
    // The encoding is chosen in the send box's submenu. The assertion reads one encoding from
    // terminalMenus, and the echo in the receive box is decoded with it too.
    pick(IDC_SEND_TEXT, "GB18030", QString::fromUtf8("编码(E)"));
    ASSERT_EQ(m_dialog->terminalMenus().encoding(), TextEncoding::Gb18030);
    edit(IDC_SEND_TEXT)->setPlainText(QString::fromUtf8("中文"));
    click(IDC_SEND);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxText(IDC_RECEIVE_TEXT).isEmpty(); }, 3000));
    // In GB18030, 中文 is the four bytes D6 D0 CE C4.
    EXPECT_EQ(sentBytes(), "\xD6\xD0\xCE\xC4");
    EXPECT_EQ(boxText(IDC_RECEIVE_TEXT), QString::fromUtf8("中文"));

    // The first byte of 中 at the end of one tick, the second in the next.
    QObject::connect(edit(IDC_RECEIVE_TEXT)->document(), &QTextDocument::contentsChanged, m_dialog.get(), [&] {
        if (boxText(IDC_RECEIVE_TEXT) == QString::fromUtf8("中文a"))
            fromModule("\xD0");
    });
    fromModule("a\xD6");
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxText(IDC_RECEIVE_TEXT).size() >= 4; }, 4000));
    // The first byte was held back and joined to the next one, so the box shows 中 once and whole,
    // with no broken character in between.
    EXPECT_EQ(boxText(IDC_RECEIVE_TEXT), QString::fromUtf8("中文a中"));

    // The System encoding shows the same bytes as what they are in UTF-8: not text.
    pick(IDC_RECEIVE_TEXT, QString::fromUtf8("系统(S)"), QString::fromUtf8("编码(E)"));
    EXPECT_FALSE(boxText(IDC_RECEIVE_TEXT).contains(QString::fromUtf8("中")));
}

// ---------------------------------------------------------------------------------------
// Hex send.

TEST_F(TerminalMenuTest, HexSendSendsThePairs)
{
    enterTestMode(false, false);
    pick(IDC_SEND_TEXT, QString::fromUtf8("按十六进制发送(H)"));
    // Pairs separated by a space or a newline, with or without a 0x prefix.
    edit(IDC_SEND_TEXT)->setPlainText("41 42\n0x00 0x43");
    click(IDC_SEND);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sentBytes().size() >= 4; }, 3000));
    // 41 42 00 43 gives A, B, NUL and C.
    EXPECT_EQ(sentBytes(), QByteArray("AB\0C", 4));
    EXPECT_TRUE(messages.empty());
}

TEST_F(TerminalMenuTest, ATextThatIsNotHexIsRefusedAndNothingIsSent)
{
    enterTestMode(false, false);
    click(IDC_LANGUAGE);
    pick(IDC_SEND_TEXT, "Send as hex");
    // In "41 4G", G is the fifth character, counting from 1.
    edit(IDC_SEND_TEXT)->setPlainText("41 4G");
    click(IDC_SEND);
    // Gives a send time to reach the module, had anything been sent.
    QTest::qWait(300);
    EXPECT_EQ(sentBytes(), "");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "The text to send is not hex: \"G\" at position 5. Nothing was sent.");
}

// On AutoRepeat the refusal is told once, however many ticks refuse; a corrected text goes out.
TEST_F(TerminalMenuTest, ARefusalOnAutoRepeatIsToldOnce)
{
    // Hex send and the bad text are set before test mode starts, so the first automatic tick
    // already refuses.
    pick(IDC_SEND_TEXT, QString::fromUtf8("按十六进制发送(H)"));
    edit(IDC_SEND_TEXT)->setPlainText("zz");
    enterTestMode(true, false);
    // Long enough for several repeat ticks, all of which refuse.
    QTest::qWait(3500);
    EXPECT_EQ(sentBytes(), "");
    ASSERT_EQ(messages.size(), 1u);
    // The Chinese message names the first character, z, by its position.
    EXPECT_TRUE(messages[0].text.contains(QString::fromUtf8("第 1 个字符“z”"))) << messages[0].text.toStdString();
    // A refusal leaves test mode on.
    EXPECT_TRUE(button(IDC_COMM_TEST)->isChecked());

    // "31" is the byte '1'. The next tick sends it, and the box shows it once it comes back.
    edit(IDC_SEND_TEXT)->setPlainText("31");
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxText(IDC_RECEIVE_TEXT).startsWith("1"); }, 3000));
    EXPECT_EQ(messages.size(), 1u);
}

// ---------------------------------------------------------------------------------------
// Save and capture.

struct SaveCase {
    const char* name;
    // 0 saves the text as shown, 1 saves the raw bytes.
    int kind;
    bool hexView;
    QByteArray saved;
};

void PrintTo(const SaveCase& c, std::ostream* os)
{
    *os << c.name;
}

class TerminalSave : public TerminalMenuTest, public testing::WithParamInterface<SaveCase> {};

TEST_P(TerminalSave, WritesTheBytesSinceTheBoxWasEmptiedOrTheTextShown)
{
    enterTestMode(false, false);
    // As text the box shows only "AB", because the NUL ends the chunk.
    fromModule(QByteArray("AB\0C\r\n", 6));
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxText(IDC_RECEIVE_TEXT) == "AB"; }, 3000));
    if (GetParam().hexView)
        pick(IDC_RECEIVE_TEXT, QString::fromUtf8("按十六进制显示(H)"));
    const QString path = folder.filePath("saved");
    chooseFile(path, GetParam().kind);
    pick(IDC_RECEIVE_TEXT, QString::fromUtf8("接收内容另存为(V)..."));
    EXPECT_EQ(contents(path), GetParam().saved);
    EXPECT_TRUE(messages.empty());
}

// A text save writes what the box shows, the hex text with its line ending written as CR LF. A raw
// save writes all six bytes received, whichever view is shown.
INSTANTIATE_TEST_SUITE_P(Kinds, TerminalSave,
                         testing::Values(SaveCase{"AsText", 0, false, "AB"},
                                         SaveCase{"Raw", 1, false, QByteArray("AB\0C\r\n", 6)},
                                         SaveCase{"HexAsShown", 0, true, "41 42 00 43 0D 0A\r\n"},
                                         SaveCase{"RawFromTheHexView", 1, true, QByteArray("AB\0C\r\n", 6)}),
                         testing::PrintToStringParamName());

TEST_F(TerminalMenuTest, ASaveThatFailsIsReported)
{
    // The folder "gone" does not exist, so the file cannot be written.
    chooseFile(folder.filePath("gone/saved"), 1);
    pick(IDC_RECEIVE_TEXT, QString::fromUtf8("接收内容另存为(V)..."));
    ASSERT_EQ(messages.size(), 1u);
    // The message starts with the Chinese for "cannot save to" followed by the chosen path.
    EXPECT_TRUE(messages[0].text.startsWith(QString::fromUtf8("无法保存到 ") + folder.filePath("gone/saved")))
        << messages[0].text.toStdString();
}

// In and out lines of the log, each as it passed, before the box showed it.
TEST_F(TerminalMenuTest, ACaptureLogsBothWaysAsTheBytesPass)
{
    enterTestMode(false, false);
    const QString path = folder.filePath("capture.log");
    chooseFile(path, 0);
    pick(IDC_RECEIVE_TEXT, QString::fromUtf8("捕获到文件(F)..."));
    QByteArray logWhenShown;
    // Reads the log at the moment the box changes, to show that the bytes were logged before they
    // were shown.
    QObject::connect(edit(IDC_RECEIVE_TEXT)->document(), &QTextDocument::contentsChanged, m_dialog.get(),
                     [&] { logWhenShown = contents(path); });
    edit(IDC_SEND_TEXT)->setPlainText("hi\n");
    click(IDC_SEND);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !logWhenShown.isEmpty(); }, 3000));

    // A log line: date and time in milliseconds, direction, hex bytes and the text form, separated
    // by tabs.
    const QString line = QStringLiteral("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}\t%1\t%2\t%3\n");
    // In the text column CR and LF appear as \r and \n. Each backslash is written four times:
    // twice for C++ and twice again for the regular expression.
    const QString out = line.arg("out", "68 69 0D 0A", "hi\\\\r\\\\n");
    EXPECT_TRUE(
        Matches(QString::fromUtf8(logWhenShown), out + QStringLiteral("(?:") + line.arg("in", ".*", ".*") + ")+"))
        << logWhenShown.toStdString();
    // While a capture runs, its entry reads "stop capture".
    pick(IDC_RECEIVE_TEXT, QString::fromUtf8("停止捕获(F)"));
    const QByteArray stopped = contents(path);
    click(IDC_SEND);
    QTest::qWait(1500);
    // A send after the capture stopped leaves the file unchanged.
    EXPECT_EQ(contents(path), stopped);
}

// A raw capture holds exactly the bytes the module sent, every one of them in order.
TEST_F(TerminalMenuTest, ARawCaptureHoldsExactlyWhatTheModuleSent)
{
    enterTestMode(false, false);
    const QString path = folder.filePath("capture.bin");
    chooseFile(path, 1);
    pick(IDC_RECEIVE_TEXT, QString::fromUtf8("捕获到文件(F)..."));
    QByteArray everyByte;
    for (int value = 0; value < 256; ++value)
        everyByte.append(static_cast<char>(value));
    fromModule(everyByte);
    edit(IDC_SEND_TEXT)->setPlainText("sent");
    click(IDC_SEND);
    // The file must hold exactly these 260 bytes, in this order.
    const QByteArray expected = everyByte + "sent";
    // Waits until the file holds at least the expected size, then compares the bytes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return contents(path).size() >= expected.size(); }, 4000));
    EXPECT_EQ(contents(path), expected);
}

struct FailingCase {
    const char* name;
    const char* path; // under the test's folder, or absolute
};

void PrintTo(const FailingCase& c, std::ostream* os)
{
    *os << c.name;
}

class TerminalFailingCapture : public TerminalMenuTest, public testing::WithParamInterface<FailingCase> {};

// A file that does not take the bytes stops the capture with a message; the terminal goes on.
TEST_P(TerminalFailingCapture, StopsTheCaptureAndNeverTheTerminal)
{
    enterTestMode(false, false);
    // Absolute paths are used as given; other paths are placed in the test's folder.
    const QString path = QString::fromUtf8(GetParam().path).startsWith('/')
        ? QString::fromUtf8(GetParam().path)
        : folder.filePath(QString::fromUtf8(GetParam().path));
    chooseFile(path, 0);
    pick(IDC_RECEIVE_TEXT, QString::fromUtf8("捕获到文件(F)..."));
    fromModule("one");
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxText(IDC_RECEIVE_TEXT) == "one"; }, 3000));
    // The failure is reported after the bytes have been shown.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.empty(); }, 3000));

    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.contains(path)) << messages[0].text.toStdString();
    EXPECT_EQ(messages[0].icon, QMessageBox::Warning);
    // The capture entry goes back to its starting text, so the capture has stopped.
    EXPECT_EQ(m_dialog->terminalMenus().capture->text(), QString::fromUtf8("捕获到文件(&F)..."));
    fromModule("two");
    // The terminal keeps receiving, and the stopped capture gives no second message.
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxText(IDC_RECEIVE_TEXT) == "onetwo"; }, 3000));
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_TRUE(button(IDC_COMM_TEST)->isChecked());
}

// Writes to /dev/full fail because there is no space left; a file in a folder that does not exist
// cannot be created.
INSTANTIATE_TEST_SUITE_P(Files, TerminalFailingCapture,
                         testing::Values(FailingCase{"DiskFull", "/dev/full"},
                                         FailingCase{"FolderGone", "gone/capture.log"}),
                         testing::PrintToStringParamName());

// ---------------------------------------------------------------------------------------
// Repeat periods.

struct PeriodCase {
    std::chrono::milliseconds period;
    int baudEntry;
};

// Gives names such as Every100msAt1200.
void PrintTo(const PeriodCase& c, std::ostream* os)
{
    *os << "Every" << c.period.count() << "msAt" << (c.baudEntry == k1200 ? "1200" : "115200");
}

class TerminalPeriod : public TerminalMenuTest, public testing::WithParamInterface<PeriodCase> {};

// Each echo shows whole under its own stamp, and the sends come once a period.
TEST_P(TerminalPeriod, EachEchoShowsWholeUnderItsStampOncePerPeriod)
{
    const auto period = GetParam().period;
    const QByteArray text = "0123456"; // what the line carries back within 100 ms at 1200 baud
    choose(IDC_BAUD, GetParam().baudEntry);
    edit(IDC_SEND_TEXT)->setPlainText(QString::fromLatin1(text));
    // Triggers the action whose data equals the period in milliseconds, without opening the menu.
    for (QAction* action : m_dialog->terminalMenus().periods) {
        if (action->data().toLongLong() == period.count())
            action->trigger();
    }
    std::vector<QString> shown;
    QObject::connect(edit(IDC_RECEIVE_TEXT)->document(), &QTextDocument::contentsChanged, m_dialog.get(),
                     [&] { shown.push_back(boxText(IDC_RECEIVE_TEXT)); });
    // Three showings, or two from 5 s up, so that the wait of four periods plus 3 s stays bounded.
    const std::size_t showings = period >= 5000ms ? 2 : 3;
    enterTestMode(true, true);
    // Each showing is recorded as soon as the box changes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.size() >= showings; }, static_cast<int>(period.count()) * 4 + 3000));

    // One echo: its stamp line and then the seven characters.
    const QString echo = kStampPattern.chopped(2) + "\n" + QString::fromLatin1(text);
    for (std::size_t n = 1; n <= showings; ++n)
        EXPECT_TRUE(Matches(shown[n - 1], QStringLiteral("(?:%1){%2}").arg(echo).arg(n))) << shown[n - 1].toStdString();
    const std::vector<sim::ReceivedByte> received = module->activity().received();
    for (std::size_t copy = 1; copy < showings; ++copy) {
        // Index copy times the text size is the first byte of each send, so this is the time
        // between the starts of two sends in a row.
        const auto interval = received[copy * text.size()].arrival - received[(copy - 1) * text.size()].arrival;
        EXPECT_GT(interval, period / 2);
        // More than half a period and less than a period plus 1 s.
        EXPECT_LT(interval, period + 1000ms);
    }
    EXPECT_TRUE(messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Periods, TerminalPeriod,
                         testing::Values(PeriodCase{100ms, k1200}, PeriodCase{100ms, k115200}, PeriodCase{200ms, k1200},
                                         PeriodCase{200ms, k115200}, PeriodCase{500ms, k1200},
                                         PeriodCase{500ms, k115200}, PeriodCase{1000ms, k1200},
                                         PeriodCase{1000ms, k115200}, PeriodCase{2000ms, k1200},
                                         PeriodCase{2000ms, k115200}, PeriodCase{5000ms, k1200},
                                         PeriodCase{5000ms, k115200}, PeriodCase{10000ms, k1200},
                                         PeriodCase{10000ms, k115200}),
                         testing::PrintToStringParamName());

TEST_F(TerminalMenuTest, AnEchoTheLineCannotCarryWithinThePeriodIsToldOnce)
{
    choose(IDC_BAUD, k1200);
    // 40 bytes take longer than 100 ms at 1200 baud, even at 8 bits a byte.
    edit(IDC_SEND_TEXT)->setPlainText(QString(40, 'x'));
    // The 100 ms entry of the repeat period submenu, picked in Chinese.
    pick(IDC_SEND_TEXT, QString::fromUtf8("100 毫秒"), QString::fromUtf8("重发周期(V)"));
    enterTestMode(true, false);
    // Spans many 100 ms ticks, and still exactly one message is expected.
    QTest::qWait(1500);
    ASSERT_EQ(messages.size(), 1u);
    // The message names both the baud rate and the period.
    EXPECT_TRUE(messages[0].text.contains(QString::fromUtf8("1200 波特"))) << messages[0].text.toStdString();
    EXPECT_TRUE(messages[0].text.contains(QString::fromUtf8("100 毫秒"))) << messages[0].text.toStdString();
}

// ---------------------------------------------------------------------------------------
// Reconnect.

class TerminalReconnect : public TerminalMenuTest {
protected:
    ~TerminalReconnect() override
    {
        // Frees the terminal number that loseModule kept taken.
        if (m_goneDevice >= 0)
            ::close(m_goneDevice);
    }

    // The module goes away; its link stays, to a device that is gone. The test keeps the
    // gone terminal's number taken meanwhile: a terminal made by a test running beside this
    // one would take it otherwise, and the old link would lead to that test's module.
    void loseModule()
    {
        // O_NOCTTY keeps the device from becoming the process's controlling terminal, and
        // O_NONBLOCK keeps open from waiting on the line.
        m_goneDevice = ::open(module->devicePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        ASSERT_GE(m_goneDevice, 0) << std::strerror(errno);
        module->stop();
        // The disconnection is reported.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.empty(); }, 3000));
        // Waits until no modal dialog is left, so the message has been dismissed.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeModalWidget() == nullptr; }, 3000));
        // After the loss, the window watches for the device to come back.
        ASSERT_TRUE(m_dialog->watchesForReconnect());
    }

    // The old link goes, as tavrin-sim removes its link when it ends, and a while later a
    // new module is linked as COM1. Meanwhile COM1 leads to the fixed table's device: no
    // place to reconnect to.
    void linkAnotherModule()
    {
        // The first link is the lost module's.
        links.erase(links.begin());
        // A gap in which COM1 has no module behind it.
        QTest::qWait(200);
        module = &addModule();
    }

    void plugInAgain()
    {
        linkAnotherModule();
        // The button reads "关闭" (close) once the port is open again.
        ASSERT_TRUE(QTest::qWaitFor([&] { return caption(IDC_OPEN_CLOSE) == QString::fromUtf8("关闭"); }, 3000));
    }

private:
    int m_goneDevice = -1;
};

TEST_F(TerminalReconnect, ThePortOpensAgainInTestModeWithTheSameSettings)
{
    choose(IDC_BAUD, k115200);
    edit(IDC_SEND_TEXT)->setPlainText("ping");
    enterTestMode(true, false);
    // The auto-repeated ping was echoed before the module went away.
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxText(IDC_RECEIVE_TEXT).startsWith("ping"); }, 3000));
    ASSERT_NO_FATAL_FAILURE(loseModule());
    ASSERT_NO_FATAL_FAILURE(plugInAgain());

    EXPECT_FALSE(m_dialog->watchesForReconnect());
    EXPECT_TRUE(button(IDC_COMM_TEST)->isChecked());
    EXPECT_TRUE(item(IDC_SEND)->isEnabled());
    // In test mode the Read button stays disabled.
    EXPECT_FALSE(item(IDC_READ)->isEnabled());
    // The new module's line was opened at the baud rate chosen before the loss.
    EXPECT_EQ(lineOf(*module)->baudRate, 115200u);
    // Auto-repeat goes on and sends to the new module.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sentBytes().startsWith("ping"); }, 3000));
    // Only the disconnection message was shown.
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(TerminalReconnect, InConfigurationModeThePortOpensAgainForReadAndConfig)
{
    ASSERT_NO_FATAL_FAILURE(loseModule());
    ASSERT_NO_FATAL_FAILURE(plugInAgain());
    EXPECT_FALSE(button(IDC_COMM_TEST)->isChecked());
    EXPECT_TRUE(item(IDC_READ)->isEnabled());
    // Outside test mode the line opens in the configuration settings.
    EXPECT_EQ(lineOf(*module), kConfigurationMode);
}

// The module comes back while the user has not yet dismissed the message: it closes.
TEST_F(TerminalReconnect, TheDisconnectedMessageClosesWhenTheDeviceComesBack)
{
    bool closedByReconnect = false;
    // Runs while the disconnection message is up: the new module appears, and the message must
    // close by itself.
    whileMessageShown = [&](const ShownMessage&) {
        linkAnotherModule();
        closedByReconnect = QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 3000);
    };
    module->stop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.empty(); }, 3000));
    // The port was opened again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return caption(IDC_OPEN_CLOSE) == QString::fromUtf8("关闭"); }, 3000));
    EXPECT_TRUE(closedByReconnect);
}

TEST_F(TerminalReconnect, ACaptureGoesOnAcrossTheReconnect)
{
    const QString path = folder.filePath("capture.bin");
    // The capture starts before test mode and is kept across the loss.
    chooseFile(path, 1);
    pick(IDC_RECEIVE_TEXT, QString::fromUtf8("捕获到文件(F)..."));
    enterTestMode(false, false);
    fromModule("before,");
    ASSERT_TRUE(QTest::qWaitFor([&] { return contents(path) == "before,"; }, 3000));
    ASSERT_NO_FATAL_FAILURE(loseModule());
    ASSERT_NO_FATAL_FAILURE(plugInAgain());
    fromModule("after");
    // The bytes from after the reconnect follow those from before it in the same file.
    ASSERT_TRUE(QTest::qWaitFor([&] { return contents(path) == "before,after"; }, 3000))
        << contents(path).toStdString();
}

enum class WatchEnd { Close, OtherPort };

void PrintTo(WatchEnd end, std::ostream* os)
{
    *os << (end == WatchEnd::Close ? "Close" : "OtherPort");
}

class TerminalNoReconnect : public TerminalReconnect, public testing::WithParamInterface<WatchEnd> {};

// The new module comes while the user's own open is still telling its failure: the watch,
// ended by then, must not act on what it saw before it went.
TEST_P(TerminalNoReconnect, AfterTheUserClosesOrPicksAnotherPort)
{
    // COM2 leads to no device, so choosing it fails.
    linkMissing("COM2");
    ASSERT_NO_FATAL_FAILURE(loseModule());
    // The new module appears while the failure of the user's action is being shown; the wait gives
    // a watch still running time to act.
    whileMessageShown = [&](const ShownMessage&) {
        linkAnotherModule();
        QTest::qWait(300);
    };
    if (GetParam() == WatchEnd::Close) {
        click(IDC_OPEN_CLOSE); // tries to open the gone device, and fails
    } else {
        // The second port, COM2, whose opening fails.
        choose(IDC_PORT, 1);
    }
    // The disconnection message and the failure message.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_FALSE(m_dialog->watchesForReconnect());
    whileMessageShown = nullptr;
    QTest::qWait(1000);
    // The port stays closed: the button still reads "打开" (open).
    EXPECT_EQ(caption(IDC_OPEN_CLOSE), QString::fromUtf8("打开"));
    // No message came after that.
    EXPECT_EQ(messages.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Ends, TerminalNoReconnect, testing::Values(WatchEnd::Close, WatchEnd::OtherPort),
                         testing::PrintToStringParamName());

} // namespace
