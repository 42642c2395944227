// The test terminal in the window: Send, AutoRepeat and the receive box, with the
// simulated module on COM1 echoing what it gets.
#include "tests/support/DialogFixture.h"
#include "tests/support/EventLoopStallProbe.h"

#include <QRegularExpression>
#include <QTextDocument>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

const QString kStampPattern = QStringLiteral("<--\\d\\d:\\d\\d:\\d\\d-->\r\n");

bool Matches(const QByteArray& text, const QString& pattern)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern))
        .match(QString::fromLocal8Bit(text))
        .hasMatch();
}

QString Escaped(const QByteArray& text)
{
    return QRegularExpression::escape(QString::fromLocal8Bit(text));
}

QByteArray WithoutStamps(const QByteArray& text)
{
    return QString::fromLocal8Bit(text).remove(QRegularExpression(kStampPattern)).toLocal8Bit();
}

qsizetype Stamps(const QByteArray& text)
{
    return QString::fromLocal8Bit(text).count(QRegularExpression(kStampPattern));
}

// Baud entries of the panel.
constexpr int k1200 = 0;
constexpr int k2400 = 1;
constexpr int k4800 = 2;
constexpr int k9600 = 3;
constexpr int k115200 = 9;

// Forty bytes that the module echoes.
const QByteArray kFortyBytes = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcd";

class TerminalTest : public DialogTest {
protected:
    void SetUp() override
    {
        module = &addModule();
        openWindow();
    }

    // AutoRepeat and Display Time are checked at start-up; no tick runs between these clicks.
    void enterTestMode(bool autoRepeat, bool displayTime)
    {
        click(IDC_COMM_TEST);
        ASSERT_TRUE(button(IDC_COMM_TEST)->isChecked());
        if (!autoRepeat)
            click(IDC_AUTO_REPEAT);
        if (!displayTime)
            click(IDC_DISPLAY_TIME);
    }

    // Bytes the module sends to the program.
    void fromModule(const QByteArray& bytes)
    {
        ASSERT_EQ(::write(module->masterFd(), bytes.constData(), static_cast<std::size_t>(bytes.size())), bytes.size());
    }

    void startStream()
    {
        sim::Faults faults = module->faults();
        faults.stream = true;
        module->setFaults(faults);
    }

    // Bytes the program sent to the module.
    QByteArray sentBytes() const
    {
        QByteArray bytes;
        for (const sim::ReceivedByte& byte : module->activity().received())
            bytes.append(static_cast<char>(byte.value));
        return bytes;
    }

    // The receive box as the program counts it: local 8-bit bytes, line breaks as CR LF.
    // The raw text keeps what the box shows, non-breaking spaces included.
    QByteArray shownBytes() const
    {
        return edit(IDC_RECEIVE_TEXT)->document()->toRawText().replace(QChar::ParagraphSeparator, "\r\n").toLocal8Bit();
    }

    // What each showing added to the receive box, in order, from boxTexts: a box over 500
    // bytes starts over.
    QByteArray addedByTheShowings() const
    {
        QByteArray added;
        QByteArray previous;
        for (const QByteArray& text : boxTexts) {
            if (previous.size() > 500) {
                added += text;
            } else {
                EXPECT_TRUE(text.startsWith(previous));
                added += text.mid(previous.size());
            }
            previous = text;
        }
        return added;
    }

    // The send text the panel repeats, at the module's baud entry.
    void echoAt(int baudEntry, const QByteArray& text)
    {
        choose(IDC_BAUD, baudEntry);
        edit(IDC_SEND_TEXT)->setPlainText(QString::fromLocal8Bit(text));
    }

    // At 1200 baud, with AutoRepeat and Display Time, a tick sends forty bytes; returns while
    // their echo is coming back, which takes a third of a second. From then on the box's
    // texts are kept in boxTexts, and what it shows while a message is up in boxWhileMessageShown.
    void waitUntilMidEcho()
    {
        echoAt(k1200, kFortyBytes);
        watchReceiveBox();
        whileMessageShown = [this](const ShownMessage&) { boxWhileMessageShown.push_back(shownBytes()); };
        enterTestMode(true, true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return sentBytes().size() >= kFortyBytes.size(); }, 3000));
        QTest::qWait(150);
    }

    // From now on every text the program gives the receive box is kept in boxTexts;
    // onChange runs inside the tick, right after the box changed.
    void watchReceiveBox(std::function<void()> onChange = {})
    {
        QObject::connect(edit(IDC_RECEIVE_TEXT)->document(), &QTextDocument::contentsChanged, m_dialog.get(),
                         [this, onChange] {
                             boxTexts.push_back(shownBytes());
                             if (onChange)
                                 onChange();
                         });
    }

    sim::ModuleSimulator* module = nullptr;
    std::vector<QByteArray> boxTexts;
    std::vector<QByteArray> boxWhileMessageShown;
};

// ---------------------------------------------------------------------------------------

class TerminalRepeat : public TerminalTest, public testing::WithParamInterface<bool> {};

TEST_P(TerminalRepeat, TheTextGoesOutEverySecondAndItsEchoShowsInTheSameTick)
{
    const bool displayTime = GetParam();
    const QByteArray greeting = edit(IDC_SEND_TEXT)->toPlainText().replace('\n', "\r\n").toLocal8Bit();
    const auto length = static_cast<std::size_t>(greeting.size());
    ASSERT_GT(length, 0u);
    std::vector<std::size_t> sentAtEachShow;
    watchReceiveBox([&] { sentAtEachShow.push_back(module->activity().received().size()); });

    enterTestMode(true, displayTime);
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxTexts.size() >= 3; }, 6000));

    const std::vector<sim::ReceivedByte> received = module->activity().received();
    ASSERT_GE(received.size(), 3 * length);
    EXPECT_EQ(sentBytes().left(3 * greeting.size()), greeting.repeated(3));
    for (std::size_t copy = 1; copy < 3; ++copy) {
        const auto interval = received[copy * length].arrival - received[(copy - 1) * length].arrival;
        EXPECT_GT(interval, 500ms);
        EXPECT_LT(interval, 2000ms);
    }
    // When the box shows its n-th copy, the module has been sent n copies, no more.
    const QString copy = (displayTime ? kStampPattern : QString()) + Escaped(greeting);
    for (std::size_t shown = 1; shown <= 3; ++shown) {
        SCOPED_TRACE(shown);
        EXPECT_EQ(sentAtEachShow[shown - 1], shown * length);
        EXPECT_TRUE(Matches(boxTexts[shown - 1], QStringLiteral("(?:%1){%2}").arg(copy, QString::number(shown))))
            << boxTexts[shown - 1].toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Terminal, TerminalRepeat, testing::Bool(), [](const testing::TestParamInfo<bool>& tested) {
    return tested.param ? "WithStamp" : "WithoutStamp";
});

// AutoRepeat unchecked while a copy is still under way (its echo comes back at 1200 baud):
// that copy is not withdrawn, and no further copy follows from the next tick on.
TEST_F(TerminalTest, UncheckingAutoRepeatStopsTheCopiesToComeAndWithdrawsNone)
{
    echoAt(k1200, kFortyBytes);
    watchReceiveBox();
    enterTestMode(true, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sentBytes().isEmpty(); }, 3000));
    ASSERT_TRUE(boxTexts.empty());
    click(IDC_AUTO_REPEAT);
    ASSERT_FALSE(button(IDC_AUTO_REPEAT)->isChecked());

    QTest::qWait(2500); // two ticks more
    EXPECT_EQ(sentBytes(), kFortyBytes);
    ASSERT_EQ(boxTexts.size(), 1u);
    EXPECT_TRUE(Matches(boxTexts[0], kStampPattern + Escaped(kFortyBytes))) << boxTexts[0].toStdString();
}

TEST_F(TerminalTest, ASendTextEditedWhileRepeatingGoesOutFromTheNextTick)
{
    const QByteArray first = "first;";
    const QByteArray second = "second;";
    echoAt(k9600, first);
    watchReceiveBox();
    enterTestMode(true, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxTexts.empty(); }, 3000));
    const QByteArray before = sentBytes();
    ASSERT_EQ(before, first.repeated(before.size() / first.size()));

    QPlainTextEdit* send = edit(IDC_SEND_TEXT);
    send->setFocus(Qt::MouseFocusReason);
    send->selectAll();
    QTest::keyClicks(send, QString::fromLatin1(second));
    ASSERT_EQ(send->toPlainText().toLatin1(), second);
    const std::size_t shown = boxTexts.size();
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxTexts.size() >= shown + 2; }, 4000));

    const QByteArray after = sentBytes().mid(before.size());
    EXPECT_GE(after.size(), 2 * second.size());
    EXPECT_EQ(after, second.repeated(after.size() / second.size()));
    EXPECT_TRUE(boxTexts.back().endsWith(second + second)) << boxTexts.back().toStdString();
}

// Each tick writes no byte: the module gets nothing and the box shows nothing, not even a
// stamp; the next text that goes out shows under the one stamp of its own tick.
TEST_F(TerminalTest, AnEmptySendTextOnAutoRepeatSendsAndShowsNothing)
{
    edit(IDC_SEND_TEXT)->setPlainText(QString());
    watchReceiveBox();
    enterTestMode(true, true);
    QTest::qWait(2500); // two ticks or more

    EXPECT_EQ(sentBytes(), "");
    EXPECT_TRUE(boxTexts.empty());
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(button(IDC_COMM_TEST)->isChecked());

    edit(IDC_SEND_TEXT)->setPlainText(QStringLiteral("after"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxTexts.empty(); }, 3000));
    EXPECT_TRUE(Matches(boxTexts[0], kStampPattern + "after")) << boxTexts[0].toStdString();
}

// ---------------------------------------------------------------------------------------

struct SendCase {
    const char* name;
    QString text;
    QByteArray bytes;
};

void PrintTo(const SendCase& c, std::ostream* os)
{
    *os << c.name;
}

class TerminalSend : public TerminalTest, public testing::WithParamInterface<SendCase> {};

TEST_P(TerminalSend, SendsExactlyTheTextAndTheEchoShowsIt)
{
    const SendCase& c = GetParam();
    enterTestMode(false, false);
    edit(IDC_SEND_TEXT)->setPlainText(c.text);

    click(IDC_SEND);
    if (c.bytes.isEmpty())
        QTest::qWait(1500); // a tick or more
    else
        EXPECT_TRUE(QTest::qWaitFor([&] { return shownBytes() == c.bytes; }, 3000)) << shownBytes().toStdString();

    // Nothing added, and the tick that showed the echo sent nothing.
    EXPECT_EQ(sentBytes(), c.bytes);
    EXPECT_TRUE(messages.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Terminal, TerminalSend,
    testing::Values(SendCase{"OneLine", "hello", "hello"}, SendCase{"TwoLines", "ab\ncd", "ab\r\ncd"},
                    SendCase{"EndsWithALineBreak", "ab\n", "ab\r\n"},
                    SendCase{"Chinese", QString::fromUtf8("中文测试\n第二行"), "中文测试\r\n第二行"},
                    SendCase{"NonBreakingSpace", QString::fromUtf8("a\u00A0b"), QByteArray("a\xC2\xA0") + "b"},
                    SendCase{"Empty", "", ""}),
    testing::PrintToStringParamName());

// ---------------------------------------------------------------------------------------

struct IdleCase {
    const char* name;
    bool testMode;
    bool closePort;
};

void PrintTo(const IdleCase& c, std::ostream* os)
{
    *os << c.name;
}

class TerminalIdle : public TerminalTest, public testing::WithParamInterface<IdleCase> {};

TEST_P(TerminalIdle, TicksSendNothingAndShowNothing)
{
    if (GetParam().testMode)
        click(IDC_COMM_TEST);
    if (GetParam().closePort)
        click(IDC_OPEN_CLOSE);
    ASSERT_EQ(button(IDC_COMM_TEST)->isChecked(), GetParam().testMode);
    ASSERT_TRUE(button(IDC_AUTO_REPEAT)->isChecked());

    fromModule("hello");
    QTest::qWait(2500);
    EXPECT_EQ(sentBytes(), "");
    EXPECT_EQ(shownBytes(), "");
}

INSTANTIATE_TEST_SUITE_P(Terminal, TerminalIdle,
                         testing::Values(IdleCase{"ConfigurationMode", false, false},
                                         IdleCase{"PortClosedInTestMode", true, true}),
                         testing::PrintToStringParamName());

// ---------------------------------------------------------------------------------------

struct ZeroByteCase {
    const char* name;
    QByteArray chunk;
    QByteArray shown;
};

void PrintTo(const ZeroByteCase& c, std::ostream* os)
{
    *os << c.name;
}

class TerminalZeroByte : public TerminalTest, public testing::WithParamInterface<ZeroByteCase> {};

TEST_P(TerminalZeroByte, EndsWhatTheTickShows)
{
    const ZeroByteCase& c = GetParam();
    enterTestMode(false, true);
    QPlainTextEdit* box = edit(IDC_RECEIVE_TEXT);

    box->moveCursor(QTextCursor::Start);
    fromModule(c.chunk);
    QTest::qWait(1500); // a tick or more
    EXPECT_TRUE(box->textCursor().atEnd());

    // A later tick shows that the rest of the chunk is gone and that a tick showing
    // nothing wrote no stamp.
    fromModule("Z");
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownBytes().endsWith('Z'); }, 3000));
    const QString first = c.shown.isEmpty() ? QString() : kStampPattern + Escaped(c.shown);
    EXPECT_TRUE(Matches(shownBytes(), first + kStampPattern + "Z")) << shownBytes().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Terminal, TerminalZeroByte,
                         testing::Values(ZeroByteCase{"First", QByteArray("\0AB", 3), ""},
                                         ZeroByteCase{"FurtherOn", QByteArray("AB\0CD", 5), "AB"}),
                         testing::PrintToStringParamName());

// The box shows text up to a 0x00; the session's record keeps every byte both ways, each
// chunk with the time it passed.
TEST_F(TerminalTest, TheTrafficRecordKeepsEveryByteBothWays)
{
    enterTestMode(false, false);
    edit(IDC_SEND_TEXT)->setPlainText("ab\n");
    const auto before = std::chrono::steady_clock::now();
    click(IDC_SEND);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownBytes() == "ab\r\n"; }, 3000)) << shownBytes().toStdString();
    const TrafficRecord::Mark shownSoFar = m_dialog->traffic().mark();
    fromModule(QByteArray("AB\0CD", 5));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_dialog->traffic().mark() == shownSoFar + 5; }, 3000));
    const auto after = std::chrono::steady_clock::now();

    QByteArray in;
    QByteArray out;
    auto previous = before;
    for (const TrafficRecord::Chunk& chunk : m_dialog->traffic().since(0)) {
        (chunk.direction == TrafficRecord::Direction::In ? in : out) += chunk.bytes;
        EXPECT_GE(chunk.time, previous);
        previous = chunk.time;
    }
    EXPECT_LE(previous, after);
    EXPECT_EQ(out, "ab\r\n");
    EXPECT_EQ(in, QByteArray("ab\r\nAB\0CD", 9));
    QByteArray since;
    for (const TrafficRecord::Chunk& chunk : m_dialog->traffic().since(shownSoFar))
        since += chunk.bytes;
    EXPECT_EQ(since, QByteArray("AB\0CD", 5));
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownBytes() == "ab\r\nAB"; }, 3000)) << shownBytes().toStdString();
}

// ---------------------------------------------------------------------------------------

struct LimitCase {
    const char* name;
    QString boxText;
    bool typed; // by the user; otherwise already in the box
    bool kept;
};

void PrintTo(const LimitCase& c, std::ostream* os)
{
    *os << c.name;
}

class TerminalLimit : public TerminalTest, public testing::WithParamInterface<LimitCase> {};

TEST_P(TerminalLimit, ABoxOver500BytesStartsOverWithTheNextData)
{
    const LimitCase& c = GetParam();
    enterTestMode(false, true);
    QPlainTextEdit* box = edit(IDC_RECEIVE_TEXT);
    if (c.typed) {
        box->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(box, c.boxText);
    } else {
        box->setPlainText(c.boxText);
    }
    const QByteArray before = shownBytes();
    ASSERT_EQ(before.size(), c.kept ? 500 : 501);

    fromModule("Z");
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownBytes() != before; }, 3000));
    const QString kept = c.kept ? Escaped(before) : QString();
    EXPECT_TRUE(Matches(shownBytes(), kept + kStampPattern + "Z")) << shownBytes().toStdString();
}

const QString kLineBreak = QStringLiteral("\n");
const QString kChinese = QString::fromUtf8("中");

INSTANTIATE_TEST_SUITE_P(Terminal, TerminalLimit,
                         testing::Values(LimitCase{"Typed500Stays", QString(500, 'a'), true, true},
                                         LimitCase{"Typed501StartsOver", QString(501, 'a'), true, false},
                                         // A line break counts two, CR and LF.
                                         LimitCase{"LineBreak500Stays",
                                                   QString(249, 'a') + kLineBreak + QString(249, 'b'), false, true},
                                         LimitCase{"LineBreak501StartsOver",
                                                   QString(250, 'a') + kLineBreak + QString(249, 'b'), false, false},
                                         // A Chinese character counts three.
                                         LimitCase{"Chinese500Stays", kChinese.repeated(166) + kLineBreak, false, true},
                                         LimitCase{"Chinese501StartsOver", kChinese.repeated(167), false, false}),
                         testing::PrintToStringParamName());

// ---------------------------------------------------------------------------------------

struct SplitCase {
    const char* name;
    QByteArray first;
    QByteArray rest;
    QByteArray whole;
};

void PrintTo(const SplitCase& c, std::ostream* os)
{
    *os << c.name;
}

class TerminalSplit : public TerminalTest, public testing::WithParamInterface<SplitCase> {};

TEST_P(TerminalSplit, ACharacterSplitAcrossTicksShowsWhole)
{
    const SplitCase& c = GetParam();
    enterTestMode(false, false);
    // The rest follows right after the tick that took the first part.
    watchReceiveBox([&] {
        if (boxTexts.size() == 1)
            fromModule(c.rest);
    });

    fromModule("A" + c.first);
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxTexts.size() >= 2; }, 4000));
    EXPECT_EQ(boxTexts, (std::vector<QByteArray>{"A", "A" + c.whole}));
}

INSTANTIATE_TEST_SUITE_P(Terminal, TerminalSplit,
                         testing::Values(SplitCase{"ChineseAfterOneByte", "\xE4", "\xB8\xAD", "中"},
                                         SplitCase{"ChineseAfterTwoBytes", "\xE4\xB8", "\xAD", "中"},
                                         SplitCase{"FourBytesAfterTwo", "\xF0\x9F", "\x98\x80", "\xF0\x9F\x98\x80"}),
                         testing::PrintToStringParamName());

// ---------------------------------------------------------------------------------------

// Where text stops following the module's stream text, from the best place to start in it.
qsizetype StreamFollowedFor(const QByteArray& text)
{
    qsizetype best = 0;
    for (std::size_t start = 0; start < sim::kStreamText.size(); ++start) {
        qsizetype length = 0;
        while (length < text.size()
               && text[length]
                   == sim::kStreamText[(start + static_cast<std::size_t>(length)) % sim::kStreamText.size()])
            ++length;
        best = std::max(best, length);
    }
    return best;
}

TEST_F(TerminalTest, AModuleThatNeverStopsLosesNoByte)
{
    enterTestMode(false, false);
    watchReceiveBox();
    startStream();
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxTexts.size() >= 5; }, 10000));

    const QByteArray arrived = addedByTheShowings();
    EXPECT_GT(arrived.size(), 1000);
    EXPECT_EQ(StreamFollowedFor(arrived), arrived.size()) << arrived.toStdString();
}

// Every showing of a never-ending stream at the fastest rate: each byte once and in order,
// each stamp between whole characters, and the window turning all the while (how long it
// ever stalls is terminal_stream_benchmark's to measure).
TEST_F(TerminalTest, AFastNeverEndingStreamShowsEveryByteAndLeavesTheWindowFree)
{
    echoAt(k115200, "");
    enterTestMode(false, true);
    watchReceiveBox();
    startStream();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxTexts.empty(); }, 3000));

    {
        const EventLoopStallProbe probe;
        ASSERT_TRUE(QTest::qWaitFor([&] { return boxTexts.size() >= 5; }, 10000));
        EXPECT_GT(probe.looks(), 100);
    }

    const QByteArray added = addedByTheShowings();
    EXPECT_EQ(Stamps(added), static_cast<qsizetype>(boxTexts.size()));
    const QByteArray arrived = WithoutStamps(added);
    EXPECT_GT(arrived.size(), 3 * 10000); // four seconds of a line that carries 11520 bytes a second
    EXPECT_EQ(StreamFollowedFor(arrived), arrived.size());
    for (const QByteArray& text : boxTexts)
        EXPECT_FALSE(QString::fromLocal8Bit(text).contains(QChar::ReplacementCharacter));

    // The record holds the stream's bytes, not the port's read blocks: a chunk that kept a
    // block of its own made the window grow by megabytes a second.
    qsizetype recorded = 0;
    qsizetype held = 0;
    for (const TrafficRecord::Chunk& chunk : m_dialog->traffic().since(0)) {
        recorded += chunk.bytes.size();
        held += chunk.bytes.capacity();
    }
    EXPECT_LT(held, 2 * recorded);
}

// A text echoed on every tick shows whole, under one stamp, once, at any rate: the tick
// goes on collecting for as long as the echo comes.
struct RateCase {
    const char* name;
    int baudEntry;
};

void PrintTo(const RateCase& c, std::ostream* os)
{
    *os << c.name;
}

class TerminalEchoRate : public TerminalTest, public testing::WithParamInterface<RateCase> {};

TEST_P(TerminalEchoRate, EachEchoShowsWholeUnderOneStamp)
{
    echoAt(GetParam().baudEntry, kFortyBytes);
    watchReceiveBox();
    enterTestMode(true, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxTexts.size() >= 4; }, 8000));

    const QString echo = kStampPattern + Escaped(kFortyBytes);
    for (std::size_t shown = 1; shown <= 4; ++shown) {
        EXPECT_TRUE(Matches(boxTexts[shown - 1], QStringLiteral("(?:%1){%2}").arg(echo, QString::number(shown))))
            << shown << ": " << boxTexts[shown - 1].toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Terminal, TerminalEchoRate,
                         testing::Values(RateCase{"Baud1200", k1200}, RateCase{"Baud2400", k2400},
                                         RateCase{"Baud4800", k4800}, RateCase{"Baud9600", k9600},
                                         RateCase{"Baud115200", k115200}),
                         testing::PrintToStringParamName());

// A window held up for longer than a tick (a busy machine) finds the last tick's echo
// waiting, unfetched, when the next tick falls due: it is shown under its own stamp, not
// under the next tick's.
TEST_F(TerminalTest, AWindowHeldUpPastATickKeepsEachEchoUnderItsOwnStamp)
{
    echoAt(k9600, kFortyBytes);
    watchReceiveBox();
    enterTestMode(true, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sentBytes().size() >= kFortyBytes.size(); }, 3000));
    std::this_thread::sleep_for(1300ms); // the window's thread, held
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxTexts.size() >= 3; }, 5000));

    const QString echo = kStampPattern + Escaped(kFortyBytes);
    EXPECT_TRUE(Matches(boxTexts[2], QStringLiteral("(?:%1){3}").arg(echo))) << boxTexts[2].toStdString();
}

// Bytes that arrive between ticks wait for the next one, which shows them together.
TEST_F(TerminalTest, BurstsBetweenTicksShowUnderOneStampAtTheNextTick)
{
    enterTestMode(false, true);
    watchReceiveBox([&] {
        if (boxTexts.size() != 1)
            return;
        // Right after a tick has shown: three bursts well before the next tick.
        QTimer::singleShot(50, m_dialog.get(), [&] { fromModule("one,"); });
        QTimer::singleShot(150, m_dialog.get(), [&] { fromModule("two,"); });
        QTimer::singleShot(250, m_dialog.get(), [&] { fromModule("three"); });
    });
    fromModule("start");
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxTexts.size() >= 2; }, 4000));
    QTest::qWait(1200); // a tick more, that must not show anything

    ASSERT_EQ(boxTexts.size(), 2u);
    EXPECT_TRUE(Matches(boxTexts[1], kStampPattern + "start" + kStampPattern + "one,two,three"))
        << boxTexts[1].toStdString();
}

enum class Effect { PortClosed, WindowEnded };

struct InputCase {
    const char* name;
    int button;
    Effect effect;
};

void PrintTo(const InputCase& c, std::ostream* os)
{
    *os << c.name;
}

class TerminalStreamInput : public TerminalTest, public testing::WithParamInterface<InputCase> {
protected:
    bool tookEffect() const
    {
        return GetParam().effect == Effect::PortClosed ? caption(IDC_OPEN_CLOSE) == "打开" : !m_dialog->isVisible();
    }
};

// How soon the click takes effect is terminal_stream_benchmark's to measure; here it must,
// before the wait gives up.
TEST_P(TerminalStreamInput, AClickTakesEffectWhileTheModuleNeverStops)
{
    enterTestMode(false, false);
    watchReceiveBox();
    startStream();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxTexts.empty(); }, 3000));

    // Posted from another thread, so that it can arrive while a tick is reading.
    std::thread user([&] {
        std::this_thread::sleep_for(850ms);
        QMetaObject::invokeMethod(button(GetParam().button), &QAbstractButton::click, Qt::QueuedConnection);
    });
    const bool done = QTest::qWaitFor([&] { return tookEffect(); }, 5000);
    user.join();
    ASSERT_TRUE(done);
}

INSTANTIATE_TEST_SUITE_P(Terminal, TerminalStreamInput,
                         testing::Values(InputCase{"OpenClose", IDC_OPEN_CLOSE, Effect::PortClosed},
                                         InputCase{"Exit", IDC_EXIT, Effect::WindowEnded}),
                         testing::PrintToStringParamName());

// ---------------------------------------------------------------------------------------

// Whatever ends the terminal's mode while a tick is collecting shows the collection at
// once, and nothing after. The echo of forty bytes at 1200 baud takes a third of a second:
// long enough to end the mode in the middle of it.
enum class ModeEnd { LeaveTestMode, ClosePort, SwitchPort, ChangeBaud, Read, Config, Exit };

struct ModeEndCase {
    const char* name;
    ModeEnd end;
};

void PrintTo(const ModeEndCase& c, std::ostream* os)
{
    *os << c.name;
}

class TerminalModeEnd : public TerminalTest, public testing::WithParamInterface<ModeEndCase> {
protected:
    void endTheMode()
    {
        switch (GetParam().end) {
        case ModeEnd::LeaveTestMode: click(IDC_COMM_TEST); break;
        case ModeEnd::ClosePort: click(IDC_OPEN_CLOSE); break;
        case ModeEnd::SwitchPort: choose(IDC_PORT, 1); break;
        case ModeEnd::ChangeBaud: choose(IDC_BAUD, k2400); break;
        // Read and Config cannot be clicked in the test mode; their handlers still end it.
        case ModeEnd::Read: m_dialog->OnRead(); break;
        case ModeEnd::Config: m_dialog->OnConfig(); break;
        case ModeEnd::Exit: click(IDC_EXIT); break;
        }
    }
};

TEST_P(TerminalModeEnd, ShowsWhatWasCollectedAtOnceAndNothingAfter)
{
    linkMissing("COM2");
    ASSERT_NO_FATAL_FAILURE(waitUntilMidEcho());
    ASSERT_TRUE(boxTexts.empty()) << "the echo was shown before the mode ended";
    endTheMode();

    ASSERT_EQ(boxTexts.size(), 1u);
    const QByteArray shown = boxTexts[0];
    const QByteArray echoed = WithoutStamps(shown);
    EXPECT_EQ(Stamps(shown), 1);
    EXPECT_TRUE(shown.startsWith("<--")) << shown.toStdString();
    EXPECT_FALSE(echoed.isEmpty());
    EXPECT_LT(echoed.size(), kFortyBytes.size());
    EXPECT_TRUE(kFortyBytes.startsWith(echoed)) << echoed.toStdString();
    for (const QByteArray& box : boxWhileMessageShown)
        EXPECT_EQ(box, shown);
    QByteArray taken;
    for (const TrafficRecord::Chunk& chunk : m_dialog->traffic().since(0))
        if (chunk.direction == TrafficRecord::Direction::In)
            taken += chunk.bytes;
    EXPECT_EQ(taken, echoed) << "the record holds what the mode's end took from the port";

    QTest::qWait(1500);
    EXPECT_EQ(boxTexts.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Terminal, TerminalModeEnd,
                         testing::Values(ModeEndCase{"LeavingTestMode", ModeEnd::LeaveTestMode},
                                         ModeEndCase{"ClosingThePort", ModeEnd::ClosePort},
                                         ModeEndCase{"SwitchingPorts", ModeEnd::SwitchPort},
                                         ModeEndCase{"ChangingTheBaud", ModeEnd::ChangeBaud},
                                         ModeEndCase{"Read", ModeEnd::Read}, ModeEndCase{"Config", ModeEnd::Config},
                                         ModeEndCase{"Exit", ModeEnd::Exit}),
                         testing::PrintToStringParamName());

// ---------------------------------------------------------------------------------------

// The module goes away in the middle of an echo: what came is shown, the user is told once
// which port and device, and the window closes the port as Open/Close does.
TEST_F(TerminalTest, AModuleThatGoesAwayIsReportedOnceAndThePortCloses)
{
    const QString device = QString::fromStdString(module->devicePath());
    ASSERT_NO_FATAL_FAILURE(waitUntilMidEcho());
    module->stop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.empty(); }, 3000));
    QTest::qWait(2000); // ticks go on: no second message, nothing more shown

    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "COM1已断开!");
    EXPECT_TRUE(messages[0].informativeText.contains(device)) << messages[0].informativeText.toStdString();
    EXPECT_EQ(messages[0].icon, QMessageBox::Warning);

    ASSERT_EQ(boxTexts.size(), 1u);
    const QByteArray echoed = WithoutStamps(boxTexts[0]);
    EXPECT_FALSE(echoed.isEmpty());
    EXPECT_TRUE(kFortyBytes.startsWith(echoed)) << echoed.toStdString();
    EXPECT_EQ(boxWhileMessageShown, boxTexts);

    EXPECT_EQ(caption(IDC_OPEN_CLOSE), "打开");
    for (int id : {IDC_CONFIG, IDC_READ, IDC_SEND, IDC_AUTO_REPEAT, IDC_DISPLAY_TIME, IDC_COMM_TEST})
        EXPECT_FALSE(item(id)->isEnabled()) << id;
    EXPECT_TRUE(button(IDC_COMM_TEST)->isChecked());
}

TEST_F(TerminalTest, AModuleThatGoesAwayInConfigurationModeIsReportedInEnglishToo)
{
    const QString device = QString::fromStdString(module->devicePath());
    click(IDC_LANGUAGE);
    module->stop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.empty(); }, 3000));
    QTest::qWait(500);

    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "COM1 disconnected!");
    EXPECT_TRUE(messages[0].informativeText.contains(device)) << messages[0].informativeText.toStdString();
    EXPECT_EQ(caption(IDC_OPEN_CLOSE), "Open");
    EXPECT_FALSE(button(IDC_COMM_TEST)->isChecked());
}

} // namespace
