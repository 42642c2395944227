// The window when its port's device goes away and comes back: the real tavrin-sim stopped
// and started again as a user does, links renewed at once, and what the window says
// while it waits. A decoy terminal in the fixed table's place (a private mount namespace)
// shows that nothing else is ever opened.
#include "sim/PseudoTerminal.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/DialogFixture.h"
#include "tests/support/LinkRenewal.h"
#include "tests/support/PrivateMounts.h"

#include <QApplication>

#include <csignal>
#include <termios.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

bool NoMessageUp()
{
    return QApplication::activeModalWidget() == nullptr;
}

// Everything the master side of a terminal has to read now.
QByteArray ReadAll(int master)
{
    QByteArray all;
    char buffer[256];
    for (ssize_t got; (got = ::read(master, buffer, sizeof buffer)) > 0;)
        all.append(buffer, got);
    return all;
}

void SetSpeed(int master, speed_t speed)
{
    termios line{};
    ASSERT_EQ(::tcgetattr(master, &line), 0);
    ::cfsetispeed(&line, speed);
    ::cfsetospeed(&line, speed);
    ASSERT_EQ(::tcsetattr(master, TCSANOW, &line), 0);
}

class ReconnectWindowTest : public DialogTest {
protected:
    // tavrin-sim linked as the name, as a user starts it.
    static std::unique_ptr<ChildProcess> StartSimulator(const std::string& name)
    {
        auto simulator = std::make_unique<ChildProcess>(TAVRIN_SIM_PATH, std::vector<std::string>{"--link", name});
        const std::optional<std::string> device = simulator->readLine(10s);
        EXPECT_TRUE(device && device->starts_with("device ")) << simulator->standardError();
        EXPECT_TRUE(simulator->readLine(5s)) << simulator->standardError(); // its link
        return simulator;
    }

    static void StopSimulator(ChildProcess& simulator)
    {
        simulator.sendSignal(SIGTERM);
        EXPECT_EQ(simulator.waitForExit(10s), 0) << simulator.standardError();
    }

    // What the terminal has taken from the port since the mark.
    QByteArray receivedSince(TrafficRecord::Mark mark) const
    {
        QByteArray in;
        for (const TrafficRecord::Chunk& chunk : m_dialog->traffic().since(mark)) {
            if (chunk.direction == TrafficRecord::Direction::In)
                in += chunk.bytes;
        }
        return in;
    }

    bool opened() const { return caption(IDC_OPEN_CLOSE) == QString::fromUtf8("关闭"); }
    QString openCloseTip() const { return item(IDC_OPEN_CLOSE)->toolTip(); }
};

// The user's day: tavrin-sim on COM6, the window in test mode sending every second; the
// simulator stopped and started again; stopped again. COM6's device in the fixed table is a
// decoy: it must never be opened, set or written to.
TEST_F(ReconnectWindowTest, TavrinSimRestartedOnItsNameBringsTheWindowBackAndNothingElseIsOpened)
{
    if (!InPrivateMounts())
        return RunInPrivateMounts();
    UseOwnDevices();
    sim::PseudoTerminal decoy;
    ASSERT_FALSE(decoy.open());
    ASSERT_NO_FATAL_FAILURE(SetSpeed(decoy.masterFd(), B2400));
    BindOver(decoy.slavePath(), "/dev/ttyUSB1");
    linkMissing("COM1");
    std::unique_ptr<ChildProcess> simulator = StartSimulator("COM6");
    openWindow();
    ASSERT_EQ(messages.size(), 1u); // COM1 at start
    choose(IDC_PORT, 5);
    ASSERT_TRUE(opened());
    edit(IDC_SEND_TEXT)->setPlainText("ping");
    click(IDC_COMM_TEST);
    ASSERT_TRUE(button(IDC_AUTO_REPEAT)->isChecked());
    ASSERT_TRUE(QTest::qWaitFor([&] { return receivedSince(0).contains("ping"); }, 5000));

    // Started again while the "disconnected" message is still up.
    bool closedByReconnect = false;
    whileMessageShown = [&](const ShownMessage&) {
        simulator = StartSimulator("COM6");
        closedByReconnect = QTest::qWaitFor(NoMessageUp, 5000);
    };
    StopSimulator(*simulator);
    ASSERT_TRUE(QTest::qWaitFor([&] { return messages.size() == 2; }, 5000));
    whileMessageShown = nullptr;
    EXPECT_EQ(messages[1].text, QString::fromUtf8("COM6已断开!"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return opened(); }, 5000));
    EXPECT_TRUE(closedByReconnect);
    EXPECT_TRUE(button(IDC_COMM_TEST)->isChecked());
    EXPECT_TRUE(item(IDC_SEND)->isEnabled());
    EXPECT_FALSE(item(IDC_READ)->isEnabled());
    EXPECT_TRUE(openCloseTip().isEmpty()) << openCloseTip().toStdString();
    const TrafficRecord::Mark back = m_dialog->traffic().mark();
    EXPECT_TRUE(QTest::qWaitFor([&] { return receivedSince(back).contains("ping"); }, 5000));

    StopSimulator(*simulator);
    ASSERT_TRUE(QTest::qWaitFor([&] { return messages.size() == 3; }, 5000));
    QTest::qWait(3000); // three ticks of AutoRepeat

    EXPECT_EQ(messages.size(), 3u);
    EXPECT_FALSE(opened());
    EXPECT_TRUE(m_dialog->watchesForReconnect());
    EXPECT_EQ(ReadAll(decoy.masterFd()), QByteArray()) << "the fixed table's device was written to";
    const std::optional<LineSettings> decoyLine = KernelLineSettings(decoy.masterFd());
    ASSERT_TRUE(decoyLine);
    EXPECT_EQ(decoyLine->baudRate, 2400u) << "the fixed table's device was opened and set";
}

class LinkRenewedAtOnce : public ReconnectWindowTest, public testing::WithParamInterface<RenewalCase> {};

// The old link goes and a new one comes within a moment, to another terminal or, once the
// window has let the lost one go, maybe to its very number: the window comes back on it.
TEST_P(LinkRenewedAtOnce, BringsTheWindowBackOnTheNewTerminal)
{
    const RenewalCase& c = GetParam();
    sim::ModuleSimulator& first = addModule("COM1");
    openWindow();
    ASSERT_TRUE(messages.empty());
    if (c.seen == Seen::AfterTheLoss) {
        first.stop();
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_dialog->watchesForReconnect(); }, 3000));
    }

    // Nothing of the window runs from here until the new link is there.
    if (c.seen == Seen::BeforeTheLoss)
        first.stop();
    sim::ModuleSimulator& second = *modules.emplace_back(std::make_unique<sim::ModuleSimulator>());
    ASSERT_TRUE(second.start());
    RenewLink(configHome->portsFolder() / "COM1", second.devicePath(), c.renewal);

    ASSERT_TRUE(QTest::qWaitFor([&] { return messages.size() == 1 && NoMessageUp() && opened(); }, 5000));
    EXPECT_FALSE(m_dialog->watchesForReconnect());
    click(IDC_READ);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].text, QString::fromUtf8("读取成功!"));
    EXPECT_FALSE(second.activity().received().empty());
}

INSTANTIATE_TEST_SUITE_P(Renewals, LinkRenewedAtOnce, testing::ValuesIn(kRenewalCases),
                         testing::PrintToStringParamName());

struct WaitTextCase {
    const char* name;
    bool english;
    const char* lost;
    std::vector<const char*> reason; // what the message says besides the device
    std::vector<const char*> tip;    // what the Open/Close button's tooltip says while waiting
};

void PrintTo(const WaitTextCase& c, std::ostream* out)
{
    *out << c.name;
}

class WaitTexts : public ReconnectWindowTest, public testing::WithParamInterface<WaitTextCase> {};

// The message says that the window waits and reopens by itself, and how to stop it; the
// button's tooltip says so as long as the wait lasts, in the window's language.
TEST_P(WaitTexts, TheMessageAndTheButtonTellOfTheWaitAndHowToEndIt)
{
    const WaitTextCase& c = GetParam();
    sim::ModuleSimulator& module = addModule("COM1");
    linkMissing("COM2");
    openWindow();
    if (c.english)
        click(IDC_LANGUAGE);
    EXPECT_TRUE(openCloseTip().isEmpty());
    const QString device = QString::fromStdString(module.devicePath());
    module.stop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return messages.size() == 1 && NoMessageUp(); }, 3000));

    EXPECT_EQ(messages[0].text, QString::fromUtf8(c.lost));
    EXPECT_TRUE(messages[0].informativeText.contains(device)) << messages[0].informativeText.toStdString();
    for (const char* part : c.reason)
        EXPECT_TRUE(messages[0].informativeText.contains(QString::fromUtf8(part)))
            << part << " in " << messages[0].informativeText.toStdString();
    const QString entry = QString::fromStdString((configHome->portsFolder() / "COM1").string());
    EXPECT_TRUE(openCloseTip().contains(entry)) << openCloseTip().toStdString();
    for (const char* part : c.tip)
        EXPECT_TRUE(openCloseTip().contains(QString::fromUtf8(part))) << part << " in " << openCloseTip().toStdString();
    // The other language, at once.
    click(IDC_LANGUAGE);
    EXPECT_TRUE(openCloseTip().contains(entry));
    EXPECT_FALSE(openCloseTip().contains(QString::fromUtf8(c.tip.front())));

    choose(IDC_PORT, 1);
    EXPECT_FALSE(m_dialog->watchesForReconnect());
    EXPECT_TRUE(openCloseTip().isEmpty()) << openCloseTip().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Languages, WaitTexts,
    testing::Values(WaitTextCase{"Chinese",
                                 false,
                                 "COM1已断开!",
                                 {"等待 COM1 重新通向该设备", "自动打开串口", "停止等待", "“打开”", "其他串口"},
                                 {"正在等待 COM1 的设备", "自动打开", "停止等待"}},
                    WaitTextCase{"English",
                                 true,
                                 "COM1 disconnected!",
                                 {"waits for COM1 to lead to the device again", "opens the port by itself",
                                  "To stop waiting, click Open", "pick another port"},
                                 {"Waiting for COM1's device", "opens by itself", "to stop waiting"}}),
    testing::PrintToStringParamName());

} // namespace
