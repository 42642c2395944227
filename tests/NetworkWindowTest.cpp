// The window on a listed name whose ports-folder entry links to a port on the network: a
// simulated module behind the real ser2net on 127.0.0.1.
#include "app/Captions.h"
#include "tests/support/DialogFixture.h"
#include "tests/support/Ser2net.h"

#include <unistd.h>

namespace {

class NetworkWindowTest : public DialogTest {
protected:
    void SetUp() override
    {
        sim::Options options;
        options.config = {0x08, 0x20, 0x02, 0x0A, 0x08, 0x02, 0x02};
        module = &addModule("COM2", options); // the window starts on COM1, which leads to the server
        server = std::make_unique<Ser2net>(std::vector{module->devicePath()}, configHome->path());
        ASSERT_TRUE(server->started()) << server->error();
        std::filesystem::create_symlink(server->url(), configHome->portsFolder() / "COM1");
        openWindow();
        ASSERT_TRUE(messages.empty()) << messages[0].text.toStdString() << messages[0].informativeText.toStdString();
    }

    QByteArray trafficIn() const
    {
        QByteArray in;
        for (const TrafficRecord::Chunk& chunk : m_dialog->traffic().since(0)) {
            if (chunk.direction == TrafficRecord::Direction::In)
                in += chunk.bytes;
        }
        return in;
    }

    sim::ModuleSimulator* module = nullptr;
    std::unique_ptr<Ser2net> server;
};

TEST_F(NetworkWindowTest, ReadShowsTheModuleBehindTheServer)
{
    EXPECT_TRUE(PortTooltip("COM1", Language::English).contains(QString::fromStdString(server->url())))
        << PortTooltip("COM1", Language::English).toStdString();
    click(IDC_READ);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.empty(); }, 5000));
    EXPECT_EQ(messages[0].text, "读取成功!");
    EXPECT_EQ(configText(), "0820020A080202");
}

// The test mode's baud rate reaches the module's line; what the terminal sends comes back
// through the module's echo; every byte value the module sends reaches the session's
// record, 0xFF and 0x00 among them.
TEST_F(NetworkWindowTest, TheTerminalEchoesAndTakesEveryByteValue)
{
    choose(IDC_BAUD, 9); // 115200
    click(IDC_COMM_TEST);
    EXPECT_EQ(lineOf(*module), (LineSettings{115200, 8, Parity::None, StopBits::One}));
    click(IDC_AUTO_REPEAT);
    click(IDC_DISPLAY_TIME);
    edit(IDC_SEND_TEXT)->setPlainText("echo me");
    click(IDC_SEND);
    ASSERT_TRUE(QTest::qWaitFor([&] { return trafficIn() == "echo me"; }, 5000)) << trafficIn().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return edit(IDC_RECEIVE_TEXT)->toPlainText() == "echo me"; }, 5000));

    QByteArray all;
    for (int value = 0; value < 256; ++value)
        all.append(static_cast<char>(value));
    ASSERT_EQ(::write(module->masterFd(), all.constData(), static_cast<std::size_t>(all.size())), all.size());
    EXPECT_TRUE(QTest::qWaitFor([&] { return trafficIn() == "echo me" + all; }, 5000)) << trafficIn().size();
    EXPECT_TRUE(messages.empty());
}

TEST_F(NetworkWindowTest, AServerThatGoesAwayIsADisconnectedPort)
{
    server->kill();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.empty(); }, 5000));
    QTest::qWait(300);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "COM1已断开!");
    EXPECT_TRUE(messages[0].informativeText.contains(QString::fromStdString(server->url())))
        << messages[0].informativeText.toStdString();
    EXPECT_EQ(caption(IDC_OPEN_CLOSE), "打开");
    // No file tells when a server is back: the window does not wait, and says to open again.
    EXPECT_FALSE(m_dialog->watchesForReconnect());
    EXPECT_TRUE(messages[0].informativeText.contains(QString::fromUtf8("重新打开串口")))
        << messages[0].informativeText.toStdString();
}

} // namespace
